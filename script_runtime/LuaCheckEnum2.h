// An empty class that the scripts see as the global LuaCheckEnum2, with only a constructor.
#pragma once

class LuaCheckEnum2 {};
