// Everything a framework folder needs to register its classes and talk to scripts.
#pragma once

#include "lua/BaseScripts.h"
#include "lua/ByteArray.h"
#include "lua/Event.h"
#include "lua/Exception.h"
#include "lua/FileHook.h"
#include "lua/Function.h"
#include "lua/FunctionHandle.h"
#include "lua/Int64.h"
#include "lua/LuaLooper.h"
#include "lua/Preloads.h"
#include "lua/Registry.h"
#include "lua/Stack.h"
#include "lua/StackGuard.h"
#include "lua/State.h"
#include "lua/TableHandle.h"
#include "lua/Value.h"
