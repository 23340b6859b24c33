// An empty class that the scripts see as the global LuaCheckEnum3, with only a constructor.
#pragma once

class LuaCheckEnum3 {};
