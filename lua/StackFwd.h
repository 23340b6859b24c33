// Forward declarations of the value-crossing traits (defined in lua/Stack.h), so headers that only
// name them in templates need not include the whole set.
#pragma once

namespace lua {

// Stack<T>: how a C++ value of type T is checked (Is), read (Get) and pushed (Push).
template <class T>
struct Stack;
// Arg<P>: how a C++ parameter of type P (references included) is read from the arguments.
template <class P>
struct Arg;
// Results<R>: how a C++ result of type R becomes script results.
template <class R>
struct Results;

}  // namespace lua
