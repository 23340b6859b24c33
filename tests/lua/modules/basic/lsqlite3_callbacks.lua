-- Tests of the "lsqlite3" module's callbacks and shared connections: user functions, aggregates and
-- their context, collations, the commit/rollback/update hooks, the authorizer, online backups,
-- db:get_ptr with sqlite3.open_ptr, and the library-level additions (lversion, action codes,
-- db_filename, the statement's column queries and aliases). Every failing or misbehaving callback
-- must leave SQLite with its documented default and never crash. Files go into TEST_TEMP_DIR when
-- the host sets it, otherwise next to a fresh os.tmpname().
local sqlite3 = require "lsqlite3"

local created = {}
local function tempPath(name)
  local path
  if TEST_TEMP_DIR then
    path = TEST_TEMP_DIR .. "/" .. name
  else
    local base = os.tmpname()
    created[#created + 1] = base
    path = base .. "-" .. name
  end
  created[#created + 1] = path
  return path
end

local function fails(pattern, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, "expected an error containing: " .. pattern)
  assert(string.find(err, pattern, 1, true), "unexpected error: " .. tostring(err))
end

-- Runs a one-value query, returning its value, or nil and the error message.
local function scalar(db, sql)
  local stmt = db:prepare(sql)
  if not stmt then return nil, db:errmsg() end
  local rc = stmt:step()
  if rc ~= sqlite3.ROW then
    stmt:finalize()
    return nil, db:errmsg(), rc
  end
  local v = stmt:get_value(0)
  stmt:finalize()
  return v
end

-- Guards the library-level additions: lversion's form and the authorizer action codes (which are
-- also the update hook's operation codes) with their documented values.
do
  assert(sqlite3.lversion():match("^%d+%.%d+"), sqlite3.lversion())
  local codes = { CREATE_INDEX = 1, CREATE_TABLE = 2, CREATE_TEMP_INDEX = 3, CREATE_TEMP_TABLE = 4,
    CREATE_TEMP_TRIGGER = 5, CREATE_TEMP_VIEW = 6, CREATE_TRIGGER = 7, CREATE_VIEW = 8, DELETE = 9,
    DROP_INDEX = 10, DROP_TABLE = 11, DROP_TEMP_INDEX = 12, DROP_TEMP_TABLE = 13, DROP_TEMP_TRIGGER = 14,
    DROP_TEMP_VIEW = 15, DROP_TRIGGER = 16, DROP_VIEW = 17, INSERT = 18, PRAGMA = 19, READ = 20,
    SELECT = 21, TRANSACTION = 22, UPDATE = 23, ATTACH = 24, DETACH = 25, ALTER_TABLE = 26,
    REINDEX = 27, ANALYZE = 28, CREATE_VTABLE = 29, DROP_VTABLE = 30, FUNCTION = 31, SAVEPOINT = 32 }
  for name, value in pairs(codes) do
    assert(sqlite3[name] == value, name)
  end
end

-- Guards db_filename: the file of a named database, "" for in-memory and temporary ones, nothing
-- for a name that is not attached.
do
  local path = tempPath("named.sqlite3")
  os.remove(path)
  local db = assert(sqlite3.open(path))
  assert(db:db_filename("main"):sub(-#"named.sqlite3") == "named.sqlite3")
  assert(db:exec("ATTACH ':memory:' AS scratch") == sqlite3.OK)
  assert(db:db_filename("scratch") == "")
  assert(db:exec("CREATE TEMP TABLE tt(v)") == sqlite3.OK and db:db_filename("temp") == "")
  assert(select("#", db:db_filename("nothing")) == 0)
  assert(sqlite3.open_memory():db_filename("main") == "")
  db:close()
end

-- Guards the statement's single-column queries and the aliases scripts use: get_name/get_type by
-- 0-based column, get_utypes, idata/inames/itypes (arrays) and data/type (keyed by column name).
do
  local db = assert(sqlite3.open_memory())
  assert(db:exec("CREATE TABLE p(k INTEGER, label TEXT); INSERT INTO p VALUES (7, 'seven')") == sqlite3.OK)
  local stmt = db:prepare("SELECT k, label, k + 1 AS next FROM p")
  assert(stmt:get_name(0) == "k" and stmt:get_name(2) == "next")
  assert(stmt:get_type(0) == "INTEGER" and stmt:get_type(1) == "TEXT" and stmt:get_type(2) == nil)
  fails("column index out of range", stmt.get_name, stmt, 3)
  fails("column index out of range", stmt.get_type, stmt, -1)
  local t1, t2 = stmt:get_utypes()
  assert(t1 == "INTEGER" and t2 == "TEXT")
  assert(stmt:step() == sqlite3.ROW)
  local idata, inames, itypes = stmt:idata(), stmt:inames(), stmt:itypes()
  assert(idata[1] == 7 and idata[2] == "seven" and idata[3] == 8)
  assert(inames[1] == "k" and inames[3] == "next" and itypes[2] == "TEXT")
  local data, types = stmt:data(), stmt:type()
  assert(data.k == 7 and data.label == "seven" and data.next == 8)
  assert(types.k == "INTEGER" and types.label == "TEXT")
  assert(stmt.idata == stmt.get_values and stmt.data == stmt.get_named_values)
  stmt:finalize()
  db:close()
end

-- Guards user functions: arguments arrive as Lua values, every documented result setter gives its
-- SQL type, user_data returns the registration's value, -1 takes any number of arguments, and a
-- function may run SQL on its own connection (also recursively).
do
  local db = assert(sqlite3.open_memory())
  local token = {}
  assert(db:create_function("echo", 1, function(ctx, v) ctx:result(v) end) == true)
  assert(db:create_function("kind", -1, function(ctx, ...)
    local parts = {}
    for i = 1, select("#", ...) do parts[i] = math.type(select(i, ...)) or type(select(i, ...)) end
    ctx:result_text(table.concat(parts, ","))
  end))
  assert(db:create_function("setters", 1, function(ctx, which)
    if which == "int" then ctx:result_int(42)
    elseif which == "number" then ctx:result_number(2)
    elseif which == "double" then ctx:result_double(0.5)
    elseif which == "text" then ctx:result_text("t")
    elseif which == "blob" then ctx:result_blob("\0\1")
    elseif which == "null" then ctx:result_null()
    end
  end))
  assert(db:create_function("ud", 0, function(ctx) ctx:result(ctx:user_data() == token and 1 or 0) end, token))
  local cases = {
    { "SELECT echo(5)", 5, "integer" }, { "SELECT echo(2.5)", 2.5, "float" },
    { "SELECT echo('abc')", "abc" }, { "SELECT echo(x'00ff')", "\0\255" }, { "SELECT echo(NULL)", nil },
    { "SELECT kind(1, 1.5, 'x', x'01', NULL)", "integer,float,string,string,nil" }, { "SELECT kind()", "" },
    { "SELECT typeof(setters('int')) || setters('int')", "integer42" },
    { "SELECT typeof(setters('number'))", "real" }, { "SELECT setters('double')", 0.5 },
    { "SELECT typeof(setters('text'))", "text" }, { "SELECT typeof(setters('blob'))", "blob" },
    { "SELECT setters('blob')", "\0\1" }, { "SELECT typeof(setters('null'))", "null" },
    { "SELECT typeof(setters('none'))", "null" }, { "SELECT ud()", 1 }, { "SELECT UD()", 1 },
  }
  for _, c in ipairs(cases) do
    local v, err = scalar(db, c[1])
    assert(v == c[2], c[1] .. " gave " .. tostring(v) .. " " .. tostring(err))
    if c[3] then assert(math.type(v) == c[3], c[1]) end
  end
  assert(db:exec("CREATE TABLE n(v); INSERT INTO n VALUES (1), (2), (3)") == sqlite3.OK)
  assert(db:create_function("total", 0, function(ctx)
    local sum = 0
    for v in db:urows("SELECT v FROM n") do sum = sum + v end
    ctx:result(sum)
  end))
  assert(scalar(db, "SELECT total() + total()") == 12)
  assert(db:create_function("fact", 1, function(ctx, n)
    ctx:result(n <= 1 and 1 or n * scalar(db, "SELECT fact(" .. (n - 1) .. ")"))
  end))
  assert(scalar(db, "SELECT fact(6)") == 720)
  -- registering again replaces the function
  assert(db:create_function("echo", 1, function(ctx, v) ctx:result("again") end))
  assert(scalar(db, "SELECT echo(1)") == "again")
  fails("number of arguments must be -1 to 127", db.create_function, db, "bad", 128, function() end)
  fails("function expected", db.create_function, db, "bad", 1)
  db:close()
end

-- Guards failing user functions: a Lua error, result_error and a bad result value each make the
-- statement fail with the message as the SQL error, through step, exec and the row iterators, and
-- the database stays usable. A context kept past its call raises instead of touching freed memory.
do
  local db = assert(sqlite3.open_memory())
  local kept
  assert(db:create_function("boom", 0, function() error("boom from Lua") end))
  assert(db:create_function("boomtable", 0, function() error({}) end))
  assert(db:create_function("refuse", 0, function(ctx) ctx:result_error("refused by script") end))
  assert(db:create_function("badresult", 0, function(ctx) ctx:result({}) end))
  assert(db:create_function("keep", 0, function(ctx) kept = ctx ctx:result(1) end))
  local v, err, rc = scalar(db, "SELECT boom()")
  assert(v == nil and rc == sqlite3.ERROR and err:find("boom from Lua", 1, true), err)
  v, err = scalar(db, "SELECT boomtable()")
  assert(v == nil and err == "Lua callback failed", err)
  v, err = scalar(db, "SELECT refuse()")
  assert(v == nil and err == "refused by script", err)
  v, err = scalar(db, "SELECT badresult()")
  assert(v == nil and err:find("number, string or nil expected", 1, true), err)
  assert(db:exec("SELECT boom()") == sqlite3.ERROR)
  assert(db:errmsg():find("boom from Lua", 1, true))
  fails("boom from Lua", function() for _ in db:rows("SELECT boom()") do end end)
  assert(scalar(db, "SELECT keep()") == 1)
  fails("sqlite callback context used after its call returned", kept.result, kept, 2)
  assert(tostring(kept):match("^sqlite function context"))
  assert(scalar(db, "SELECT 1 + 1") == 2)
  db:close()
end

-- Guards what a function may not do to the statement running it: closing its database, finalizing,
-- resetting or stepping the running statement all raise inside the function (so the statement fails
-- with that message) and nothing is freed under SQLite.
do
  local db = assert(sqlite3.open_memory())
  local running
  local actions = {
    close = function() db:close() end,
    finalize = function() running:finalize() end,
    reset = function() running:reset() end,
    step = function() running:step() end,
  }
  assert(db:create_function("misuse", 1, function(ctx, what) actions[what]() ctx:result(1) end))
  for what, message in pairs({ close = "cannot close a sqlite database while it runs a statement",
      finalize = "sqlite statement used while it runs", reset = "sqlite statement used while it runs",
      step = "sqlite statement used while it runs" }) do
    running = db:prepare("SELECT misuse('" .. what .. "')")
    assert(running:step() == sqlite3.ERROR, what)
    assert(db:errmsg():find(message, 1, true), what .. ": " .. db:errmsg())
    assert(running:finalize() == sqlite3.ERROR and db:isopen())
  end
  db:close()
end

-- Guards aggregates: step per row with the context and the arguments, final once per group, data
-- kept per group, aggregate_count, an empty input (final only),
-- user_data as the fifth argument, and a failing step as an SQL error.
do
  local db = assert(sqlite3.open_memory())
  assert(db:exec([[CREATE TABLE s(g, v); INSERT INTO s VALUES ('a', 1), ('b', 10), ('a', 2), ('b', 20), ('a', 3)]])
    == sqlite3.OK)
  local token = {}
  assert(db:create_aggregate("lsum", 1, function(ctx, v)
    ctx:set_aggregate_data((ctx:get_aggregate_data() or 0) + v)
  end, function(ctx)
    assert(ctx:user_data() == token)
    ctx:result(string.format("%s/%d", tostring(ctx:get_aggregate_data()), ctx:aggregate_count()))
  end, token) == true)
  local got = {}
  for g, s in db:urows("SELECT g, lsum(v) FROM s GROUP BY g ORDER BY g") do got[g] = s end
  assert(got.a == "6/3" and got.b == "30/2", tostring(got.a) .. " " .. tostring(got.b))
  assert(scalar(db, "SELECT lsum(v) FROM s WHERE v > 100") == "nil/0")
  assert(scalar(db, "SELECT lsum(v) FROM s") == "36/5")
  assert(db:create_aggregate("badstep", 1, function() error("step failed") end, function(ctx) ctx:result(0) end))
  local v, err = scalar(db, "SELECT badstep(v) FROM s")
  assert(v == nil and err:find("step failed", 1, true), err)
  assert(db:create_aggregate("badfinal", 1, function() end, function() error("final failed") end))
  v, err = scalar(db, "SELECT badfinal(v) FROM s")
  assert(v == nil and err:find("final failed", 1, true), err)
  assert(db:create_function("plain", 0, function(ctx)
    ctx:result(tostring(ctx:get_aggregate_data()) .. ctx:aggregate_count())
  end))
  assert(scalar(db, "SELECT plain()") == "nil0")
  assert(db:create_function("plainset", 0, function(ctx) ctx:set_aggregate_data(1) end))
  v, err = scalar(db, "SELECT plainset()")
  assert(v == nil and err:find("not an aggregate function context", 1, true), err)
  db:close()
end

-- Guards collations: the Lua comparison orders ORDER BY and decides equality; one that raises, or
-- returns something other than a number, compares equal without crashing; nil removes it.
do
  local db = assert(sqlite3.open_memory())
  local function nocase(a, b)
    a, b = a:lower(), b:lower()
    if a == b then return 0 elseif a < b then return -1 else return 1 end
  end
  assert(db:create_collation("CINSENS", nocase) == true)
  assert(db:exec([[CREATE TABLE w(t COLLATE CINSENS); INSERT INTO w VALUES ('b'), ('A'), ('c'), ('B')]])
    == sqlite3.OK)
  local order = {}
  for t in db:urows("SELECT t FROM w ORDER BY t, rowid") do order[#order + 1] = t end
  assert(table.concat(order) == "AbBc", table.concat(order))
  assert(scalar(db, "SELECT count(*) FROM w WHERE t = 'b'") == 2)
  local calls = 0
  assert(db:create_collation("broken", function() calls = calls + 1 error("collation failed") end))
  assert(scalar(db, "SELECT 'x' = 'y' COLLATE broken") == 1 and calls == 1)
  assert(db:create_collation("weird", function() return "not a number" end))
  assert(scalar(db, "SELECT 'x' < 'y' COLLATE weird") == 0)
  local inner
  assert(db:create_collation("nosy", function() inner = select(2, pcall(db.exec, db, "SELECT 1")) return 0 end))
  assert(scalar(db, "SELECT 'x' = 'y' COLLATE nosy") == 1)
  assert(inner:find("sqlite database used inside one of its own hooks", 1, true), inner)
  assert(db:create_collation("broken", nil) == true)
  local v, err = scalar(db, "SELECT 'x' = 'y' COLLATE broken")
  assert(v == nil and err:find("no such collation", 1, true), err)
  db:close()
end

-- Guards the update, commit and rollback hooks: their arguments (udata first, then the operation
-- code, database, table and rowid for updates), a commit hook's true result turning the commit into
-- a rollback (which fires the rollback hook), and nil removing a hook.
do
  local db = assert(sqlite3.open_memory())
  assert(db:exec("CREATE TABLE h(v)") == sqlite3.OK)
  local log = {}
  local udata = {}
  db:update_hook(function(ud, op, dbname, tbl, rowid)
    assert(ud == udata)
    log[#log + 1] = string.format("%d %s %s %d", op, dbname, tbl, rowid)
  end, udata)
  local veto = false
  db:commit_hook(function(ud) assert(ud == "c") log[#log + 1] = "commit" return veto end, "c")
  db:rollback_hook(function(ud) assert(ud == "r") log[#log + 1] = "rollback" end, "r")
  assert(db:exec("INSERT INTO h VALUES ('x')") == sqlite3.OK)
  assert(db:exec("UPDATE h SET v = 'y' WHERE rowid = 1") == sqlite3.OK)
  assert(db:exec("DELETE FROM h WHERE rowid = 1") == sqlite3.OK)
  assert(table.concat(log, ";") == string.format("%d main h 1;commit;%d main h 1;commit;%d main h 1;commit",
    sqlite3.INSERT, sqlite3.UPDATE, sqlite3.DELETE), table.concat(log, ";"))
  log = {}
  assert(db:exec("BEGIN; INSERT INTO h VALUES ('z'); ROLLBACK") == sqlite3.OK)
  assert(log[2] == "rollback" and #log == 2, table.concat(log, ";"))
  log = {}
  veto = true
  assert(db:exec("INSERT INTO h VALUES ('vetoed')") == sqlite3.CONSTRAINT)
  assert(table.concat(log, ";"):find("commit;rollback$"), table.concat(log, ";"))
  assert(scalar(db, "SELECT count(*) FROM h") == 0)
  veto = 0                                            -- any value but nil or false vetoes
  assert(db:exec("INSERT INTO h VALUES ('vetoed')") == sqlite3.CONSTRAINT)
  db:update_hook(nil)
  db:commit_hook(nil)
  db:rollback_hook()
  log = {}
  assert(db:exec("INSERT INTO h VALUES ('quiet'); BEGIN; DELETE FROM h; ROLLBACK") == sqlite3.OK)
  assert(#log == 0 and scalar(db, "SELECT count(*) FROM h") == 1)
  db:close()
end

-- Guards failing hooks: an error in a hook gives the hook's default (the commit proceeds, the
-- update and rollback go on) and the statement succeeds; a hook may not use its own connection (the
-- attempt raises inside the hook), nor close it.
do
  local db = assert(sqlite3.open_memory())
  assert(db:exec("CREATE TABLE h(v)") == sqlite3.OK)
  local fired = {}
  db:update_hook(function() fired.update = true error("update hook failed") end)
  db:commit_hook(function() fired.commit = true error("commit hook failed") end)
  db:rollback_hook(function() fired.rollback = true error("rollback hook failed") end)
  assert(db:exec("INSERT INTO h VALUES (1)") == sqlite3.OK)
  assert(db:exec("BEGIN; INSERT INTO h VALUES (2); ROLLBACK") == sqlite3.OK)
  assert(fired.update and fired.commit and fired.rollback)
  assert(scalar(db, "SELECT count(*) FROM h") == 1)
  local inner = {}
  db:update_hook(function()
    inner[#inner + 1] = select(2, pcall(db.exec, db, "DELETE FROM h"))
    inner[#inner + 1] = select(2, pcall(db.prepare, db, "SELECT 1"))
    inner[#inner + 1] = select(2, pcall(db.close, db))
    inner[#inner + 1] = select(2, pcall(db.changes, db))         -- reading state is allowed
  end)
  db:commit_hook(nil)
  db:rollback_hook(nil)
  assert(db:exec("INSERT INTO h VALUES (3)") == sqlite3.OK)
  assert(inner[1]:find("used inside one of its own hooks", 1, true), inner[1])
  assert(inner[2]:find("used inside one of its own hooks", 1, true), inner[2])
  assert(inner[3]:find("while it runs a statement", 1, true), inner[3])
  assert(math.type(inner[4]) == "integer")
  assert(db:isopen() and scalar(db, "SELECT count(*) FROM h") == 2)
  db:close()
end

-- Guards the authorizer: it sees (udata, action, arg1, arg2, database, trigger) while statements
-- compile; 0 or nil allows, 2 (ignore) reads a column as NULL, 1 (deny) and any other value refuse
-- the statement, a failing authorizer denies, and nil removes it.
do
  local db = assert(sqlite3.open_memory())
  assert(db:exec("CREATE TABLE secret(pub, priv); INSERT INTO secret VALUES ('open', 'hidden')") == sqlite3.OK)
  local seen = {}
  db:set_authorizer(function(ud, action, a1, a2, dbname)
    assert(ud == "auth")
    seen[#seen + 1] = action
    if action == sqlite3.INSERT then return 1 end
    if action == sqlite3.READ and a2 == "priv" then return 2 end
    if action == sqlite3.DELETE then return "yes" end
    if action == sqlite3.UPDATE then error("authorizer failed") end
    assert(action ~= sqlite3.READ or (a1 == "secret" and dbname == "main"))
  end, "auth")
  local stmt, code = db:prepare("INSERT INTO secret VALUES (1, 2)")
  assert(stmt == nil and code == 23 and db:errmsg() == "not authorized", db:errmsg())
  local row = db:prepare("SELECT pub, priv FROM secret")
  assert(row:step() == sqlite3.ROW and row:get_value(0) == "open" and row:get_value(1) == nil)
  row:finalize()
  assert(db:exec("DELETE FROM secret") == 23)
  assert(db:exec("UPDATE secret SET pub = 'x'") == 23)
  local saw = {}
  for _, a in ipairs(seen) do saw[a] = true end
  assert(saw[sqlite3.INSERT] and saw[sqlite3.SELECT] and saw[sqlite3.READ] and saw[sqlite3.UPDATE])
  db:set_authorizer(nil)
  assert(db:exec("INSERT INTO secret VALUES (1, 2)") == sqlite3.OK)
  assert(scalar(db, "SELECT count(*) FROM secret") == 2)
  db:close()
end

-- Guards online backups: a whole copy in one step and a paged copy with remaining/pagecount, the
-- refusal of a backup into the same connection (nil, the reason in the target), finish twice, and a
-- backup finished by closing one of its databases, after which it raises instead of crashing.
do
  local src = assert(sqlite3.open(tempPath("backup-src.sqlite3")))
  assert(src:exec("CREATE TABLE b(v); BEGIN") == sqlite3.OK)
  local ins = src:prepare("INSERT INTO b VALUES (?)")
  for i = 1, 2000 do
    ins:bind(1, string.rep("x", 100) .. i)
    assert(ins:step() == sqlite3.DONE)
    ins:reset()
  end
  ins:finalize()
  assert(src:exec("COMMIT") == sqlite3.OK)

  local whole = assert(sqlite3.open_memory())
  local bk = assert(sqlite3.backup_init(whole, "main", src, "main"))
  assert(tostring(bk):match("^sqlite backup %("))
  assert(bk:step(-1) == sqlite3.DONE and bk:remaining() == 0 and bk:pagecount() > 10)
  assert(bk:finish() == sqlite3.OK and bk:finish() == sqlite3.OK)
  assert(tostring(bk) == "sqlite backup (finished)")
  fails("attempt to use finished sqlite backup", bk.step, bk, 1)
  assert(scalar(whole, "SELECT count(*) FROM b") == 2000)

  local paged = assert(sqlite3.open_memory())
  bk = assert(sqlite3.backup_init(paged, "main", src, "main"))
  local steps = 0
  local rc
  repeat
    rc = bk:step(5)
    steps = steps + 1
    assert(rc == sqlite3.OK or rc == sqlite3.DONE, rc)
  until rc == sqlite3.DONE
  assert(steps > 2 and bk:remaining() == 0)
  assert(bk:finish() == sqlite3.OK and scalar(paged, "SELECT count(*) FROM b") == 2000)

  assert(sqlite3.backup_init(src, "main", src, "main") == nil)
  assert(src:errmsg():find("distinct", 1, true), src:errmsg())

  local target = assert(sqlite3.open_memory())
  local open1 = assert(sqlite3.backup_init(target, "main", src, "main"))
  local open2 = assert(sqlite3.backup_init(assert(sqlite3.open_memory()), "main", src, "main"))
  assert(open1:step(1) == sqlite3.OK)
  assert(src:close() == sqlite3.OK)                   -- finishes both backups reading from it
  fails("attempt to use finished sqlite backup", open1.step, open1, 1)
  fails("attempt to use finished sqlite backup", open2.remaining, open2)
  assert(open1:finish() == sqlite3.OK)
  assert(target:exec("SELECT 1") == sqlite3.OK)
  fails("attempt to use closed sqlite database", sqlite3.backup_init, target, "main", src, "main")
  local dropped = assert(sqlite3.backup_init(assert(sqlite3.open_memory()), "main", target, "main"))
  dropped = nil
  collectgarbage()
  collectgarbage()
  target:close()
  whole:close()
  paged:close()
end

-- Guards get_ptr/open_ptr and the ownership they share: the pointer is a light userdata; open_ptr
-- gives a second database object on the same connection; the connection stays open until the last
-- object holding it is closed, whichever closes first; a pointer to a closed connection or a foreign
-- one gives nil with a message; and what the closed object registered (functions, hooks) no longer
-- runs its Lua code.
do
  local path = tempPath("shared.sqlite3")
  os.remove(path)
  local owner = assert(sqlite3.open(path))
  local ptr = owner:get_ptr()
  assert(type(ptr) == "userdata" and getmetatable(ptr) == nil)
  local shared = assert(sqlite3.open_ptr(ptr))
  assert(shared:get_ptr() == ptr)
  assert(owner:exec("CREATE TABLE s(v); INSERT INTO s VALUES (1)") == sqlite3.OK)
  assert(scalar(shared, "SELECT count(*) FROM s") == 1)
  assert(shared:last_insert_rowid() == 1)             -- the very same connection

  local updates = 0
  assert(owner:create_function("ownerfn", 0, function(ctx) ctx:result("owner") end))
  owner:update_hook(function() updates = updates + 1 end)
  local pending = owner:prepare("SELECT v FROM s")
  assert(shared:exec("INSERT INTO s VALUES (2)") == sqlite3.OK and updates == 1)
  assert(scalar(shared, "SELECT ownerfn()") == "owner")

  assert(owner:close() == sqlite3.OK)                 -- shared still holds the connection
  assert(not pending:isopen())
  assert(shared:exec("INSERT INTO s VALUES (3)") == sqlite3.OK and updates == 1)
  local v, err = scalar(shared, "SELECT ownerfn()")
  assert(v == nil and err:find("cannot run", 1, true), err)
  assert(scalar(shared, "SELECT count(*) FROM s") == 3)
  local third = assert(sqlite3.open_ptr(ptr))
  assert(shared:close() == sqlite3.OK and third:exec("SELECT 1") == sqlite3.OK)
  assert(third:close() == sqlite3.OK)                 -- the last one closes the connection

  local none, msg, code = sqlite3.open_ptr(ptr)
  assert(none == nil and msg == "not an open sqlite database" and code == sqlite3.MISUSE)
  fails("light userdata expected", sqlite3.open_ptr, "0x1234")
  fails("light userdata expected", sqlite3.open_ptr, owner)
  local reopened = assert(sqlite3.open(path))
  assert(scalar(reopened, "SELECT count(*) FROM s") == 3)
  reopened:close()
end

-- Guards callbacks run from a coroutine (they use the running coroutine's state) and a callback
-- that tries to yield across SQLite (an SQL error, not a crash), plus a collection in the middle of
-- a callback finalizing other statements of the same connection.
do
  local db = assert(sqlite3.open_memory())
  assert(db:create_function("co", 1, function(ctx, v) ctx:result(v * 2) end))
  assert(db:create_function("yielder", 0, function(ctx) coroutine.yield(1) ctx:result(1) end))
  local co = coroutine.wrap(function()
    local v = scalar(db, "SELECT co(21)")
    local w, err = scalar(db, "SELECT yielder()")
    return v, w, err
  end)
  local v, w, err = co()
  assert(v == 42 and w == nil and err:find("yield", 1, true), tostring(err))
  assert(db:create_function("gc", 0, function(ctx)
    for _ = 1, 10 do db:prepare("SELECT 1") end
    collectgarbage()
    ctx:result(1)
  end))
  assert(scalar(db, "SELECT gc()") == 1)
  db:close()
end

for _, path in ipairs(created) do os.remove(path) end
