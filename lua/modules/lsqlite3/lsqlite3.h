// The "lsqlite3" module: SQLite databases for the scripts, with LuaSQLite3's script API. The module
// table offers `open`, `open_memory`, `version`, `complete` and the result, type and open-flag
// constants; databases and prepared statements are userdata whose methods run SQL with parameters
// bound exactly (never by text substitution), step through results and read them as Lua values
// (64-bit integers as Lua integers, text and blobs as strings). Closing a database finalizes the
// statements still open on it, which then report themselves closed. The host preloads the opener as
// "lsqlite3".
#pragma once

struct lua_State;

int luaopen_lsqlite3(lua_State* L);
