// The "lsqlite3" module: SQLite databases for the scripts, with LuaSQLite3's script API. The module
// table offers `open`, `open_memory`, `open_ptr`, `backup_init`, `version`, `lversion`, `complete`
// and the result, type, authorizer-action and open-flag constants; databases, prepared statements
// and backups are userdata whose methods run SQL with parameters bound exactly (never by text
// substitution), step through results and read them as Lua values (64-bit integers as Lua integers,
// text and blobs as strings), and register Lua functions, aggregates, collations, hooks and an
// authorizer, which SQLite calls under a protected call. Closing a database finalizes the
// statements still open on it, which then report themselves closed; a connection shared through
// get_ptr/open_ptr closes with the last database object holding it. The host preloads the opener as
// "lsqlite3".
#pragma once

struct lua_State;

int luaopen_lsqlite3(lua_State* L);
