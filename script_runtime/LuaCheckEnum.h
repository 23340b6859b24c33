// An empty class that the scripts see as the global LuaCheckEnum, with only a constructor.
#pragma once

class LuaCheckEnum {};
