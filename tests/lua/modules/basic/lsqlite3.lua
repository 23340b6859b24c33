-- Tests of the "lsqlite3" module: constants, exec with row callbacks, prepared statements with exact
-- parameter binding, value types at their limits, the row iterators, error reporting, a database
-- file surviving close and reopen, and closing a database under live statements. Files go into
-- TEST_TEMP_DIR when the host sets it, otherwise next to a fresh os.tmpname().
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

-- Guards the constants scripts compare against: SQLite's primary result codes, types, open flags.
do
  local expected = { OK = 0, ERROR = 1, ABORT = 4, BUSY = 5, LOCKED = 6, READONLY = 8, INTERRUPT = 9,
    CANTOPEN = 14, CONSTRAINT = 19, MISUSE = 21, RANGE = 25, ROW = 100, DONE = 101,
    INTEGER = 1, FLOAT = 2, TEXT = 3, BLOB = 4, NULL = 5,
    OPEN_READONLY = 1, OPEN_READWRITE = 2, OPEN_CREATE = 4 }
  for name, value in pairs(expected) do
    assert(sqlite3[name] == value, name)
  end
  assert(math.type(sqlite3.OPEN_URI) == "integer" and math.type(sqlite3.OPEN_SHAREDCACHE) == "integer")
  assert(sqlite3.version():match("^3%.%d+"))
  assert(sqlite3.complete("SELECT 1;") == true)
  assert(sqlite3.complete("SELECT 'unterminated;") == false)
end

local db = assert(sqlite3.open_memory())
assert(tostring(db):match("^sqlite database %(0?x?%x+%)$"), tostring(db))

-- Guards exec: every statement runs, the callback gets (udata, ncols, values, names) per row with
-- values as text and NULL as nil, and a non-zero return aborts the rest with ABORT.
do
  assert(db:exec([[
    CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, score REAL, note);
    INSERT INTO t(name, score, note) VALUES ('a', 1.5, NULL);
    INSERT INTO t(name, score, note) VALUES ('b', 2, 'x');
  ]]) == sqlite3.OK)
  local seen = {}
  local udata = {}
  local rc = db:exec("SELECT id, name, note FROM t ORDER BY id", function(ud, ncols, values, names)
    assert(ud == udata and ncols == 3)
    assert(names[1] == "id" and names[2] == "name" and names[3] == "note")
    seen[#seen + 1] = values
    return 0
  end, udata)
  assert(rc == sqlite3.OK and #seen == 2)
  assert(seen[1][1] == "1" and seen[1][2] == "a" and seen[1][3] == nil)
  assert(seen[2][1] == "2" and seen[2][3] == "x")

  local calls = 0
  rc = db:exec("SELECT id FROM t; INSERT INTO t(name) VALUES ('never')", function()
    calls = calls + 1
    return 1
  end)
  assert(rc == sqlite3.ABORT and calls == 1)
  assert(db:exec("SELECT count(*) FROM t WHERE name = 'never'", function(_, _, v) assert(v[1] == "0") end) == 0)

  -- returning nothing continues
  calls = 0
  assert(db:exec("SELECT id FROM t", function() calls = calls + 1 end) == sqlite3.OK and calls == 2)
end

-- Guards error reporting: failing SQL returns the code with the message on the database; failing
-- prepare gives nil and the code; open failure gives nil, message and code.
do
  assert(db:exec("SELEC oops") == sqlite3.ERROR)
  assert(db:errcode() == sqlite3.ERROR and db:errmsg():find("syntax error", 1, true))
  local stmt, code = db:prepare("SELECT * FROM missing_table")
  assert(stmt == nil and code == sqlite3.ERROR)
  assert(db:errmsg():find("no such table", 1, true))
  fails("no such table", db.rows, db, "SELECT * FROM missing_table")
  local none, msg, errcode = sqlite3.open(tempPath("no/such/dir/x.sqlite3"))
  assert(none == nil and type(msg) == "string" and errcode == sqlite3.CANTOPEN)
  assert(db:exec("INSERT INTO t(id) VALUES (1)") == sqlite3.CONSTRAINT)
end

-- Guards exec when the callback raises: the error reaches the caller, and the statement is
-- finalized first (a leaked one would keep the table locked and DROP would fail).
do
  assert(db:exec("CREATE TABLE tmp(v); INSERT INTO tmp VALUES (1), (2)") == sqlite3.OK)
  local ok, err = pcall(db.exec, db, "SELECT v FROM tmp", function() error("callback failed") end)
  assert(not ok and err:find("callback failed", 1, true))
  assert(db:exec("DROP TABLE tmp") == sqlite3.OK, db:errmsg())
end

-- Guards SQL injection: bound text is stored and read back verbatim, quotes, statement separators
-- and zero bytes included, and never executed.
do
  local evil = "O'Brien\"; DROP TABLE t; -- '' \\ \0 end"
  local ins = db:prepare("INSERT INTO t(name) VALUES (?)")
  assert(ins:bind_values(evil) == sqlite3.OK)
  assert(ins:step() == sqlite3.DONE)
  local id = ins:last_insert_rowid()
  assert(math.type(id) == "integer" and id == db:last_insert_rowid())
  assert(ins:finalize() == sqlite3.OK)
  local sel = db:prepare("SELECT name, length(CAST(name AS BLOB)) FROM t WHERE id = ?")
  sel:bind(1, id)
  assert(sel:step() == sqlite3.ROW)
  assert(sel:get_value(0) == evil and sel:get_value(1) == #evil)
  sel:finalize()
  local count = 0
  for n in db:urows("SELECT count(*) FROM t WHERE name = :n") do count = n end
  assert(count == 0)                                  -- ":n" in SQL text stays a parameter (unbound)
  local find = db:prepare("SELECT count(*) FROM t WHERE name = :n")
  find:bind_names({ n = evil })
  assert(find:step() == sqlite3.ROW and find:get_value(0) == 1)
  find:finalize()
  assert(db:exec("SELECT 1 FROM t LIMIT 1") == sqlite3.OK)   -- table t still exists
end

-- Guards value types: int64 limits stay integers, floats stay floats (3.0 binds as REAL), booleans
-- bind as 0/1, nil as NULL, blobs come back byte for byte.
do
  assert(db:exec("CREATE TABLE v(x)") == sqlite3.OK)
  local ins = db:prepare("INSERT INTO v VALUES (?)")
  local bytes = {}
  for i = 0, 255 do bytes[#bytes + 1] = string.char(i) end
  local blob = table.concat(bytes)
  local inputs = { math.maxinteger, math.mininteger, 0, -1, 0.5, 3.0, 1e308, true, false, "text", "" }
  for _, value in ipairs(inputs) do
    assert(ins:bind(1, value) == sqlite3.OK)
    assert(ins:step() == sqlite3.DONE)
    assert(ins:reset() == sqlite3.OK)
  end
  assert(ins:bind(1) == sqlite3.OK and ins:step() == sqlite3.DONE and ins:reset() == sqlite3.OK)
  assert(ins:bind_blob(1, blob) == sqlite3.OK and ins:step() == sqlite3.DONE)
  assert(ins:bind(1, 1) == sqlite3.MISUSE)                    -- binding needs a reset after a step
  assert(ins:reset() == sqlite3.OK and ins:bind(2, 1) == sqlite3.RANGE)
  fails("cannot bind a table value", ins.bind, ins, 1, {})
  ins:finalize()

  local expected = { math.maxinteger, math.mininteger, 0, -1, 0.5, 3.0, 1e308, 1, 0, "text", "" }
  local types = { "integer", "integer", "integer", "integer", "real", "real", "real", "integer",
    "integer", "text", "text" }
  local i = 0
  -- typeof first: urows ends a generic for at a leading NULL, as the library's does
  for t, x in db:urows("SELECT typeof(x), x FROM v ORDER BY rowid") do
    i = i + 1
    if i <= #expected then
      assert(x == expected[i] and math.type(x) == math.type(expected[i]), "value " .. i)
      assert(t == types[i], "type " .. i .. " " .. t)
    end
  end
  assert(i == #expected + 2, i)
  local last = {}
  for row in db:rows("SELECT x, typeof(x) FROM v ORDER BY rowid DESC LIMIT 2") do last[#last + 1] = row end
  assert(last[1][1] == blob and last[1][2] == "blob")
  assert(last[2][1] == nil and last[2][2] == "null")
end

-- Guards bind_names with every parameter style, bind_values' count check, and parameter queries.
do
  local stmt = db:prepare("SELECT :a, $b, @c, ?4")
  assert(stmt:bind_parameter_count() == 4)
  assert(stmt:bind_parameter_name(1) == ":a" and stmt:bind_parameter_name(2) == "$b")
  assert(stmt:bind_parameter_name(3) == "@c" and stmt:bind_parameter_name(4) == "?4")
  assert(stmt:bind_parameter_name(9) == nil)
  assert(stmt:bind_names({ a = 1, b = "two", c = 3.5, [4] = false }) == sqlite3.OK)
  assert(stmt:step() == sqlite3.ROW)
  local a, b, c, d = stmt:get_uvalues()
  assert(a == 1 and b == "two" and c == 3.5 and d == 0)
  stmt:finalize()

  local pos = db:prepare("SELECT ?, ?")
  assert(pos:bind_parameter_name(1) == nil)
  assert(pos:bind_names({ "x", 7 }) == sqlite3.OK and pos:step() == sqlite3.ROW)
  assert(pos:get_value(0) == "x" and pos:get_value(1) == 7)
  pos:reset()
  fails("incorrect number of parameters to bind (1 given, 2 to bind)", pos.bind_values, pos, 1)
  assert(pos:bind_values(nil, "y") == sqlite3.OK and pos:step() == sqlite3.ROW)
  assert(pos:get_value(0) == nil and pos:get_value(1) == "y")
  fails("column index out of range", pos.get_value, pos, 2)
  pos:finalize()
end

-- Guards the statement's column readers and its iterators, which reset the statement at the end
-- so it runs again with its bindings kept.
do
  assert(db:exec("CREATE TABLE p(k INTEGER, label VARCHAR(10)); INSERT INTO p VALUES (1, 'one'), (2, 'two')") == 0)
  local stmt = db:prepare("SELECT k, label, k * 2 AS twice FROM p WHERE k >= ? ORDER BY k")
  assert(stmt:columns() == 3)
  stmt:bind(1, 1)
  assert(stmt:step() == sqlite3.ROW)
  local names = stmt:get_names()
  assert(names[1] == "k" and names[2] == "label" and names[3] == "twice")
  local n1, n2, n3 = stmt:get_unames()
  assert(n1 == "k" and n2 == "label" and n3 == "twice")
  local types = stmt:get_types()
  assert(types[1] == "INTEGER" and types[2] == "VARCHAR(10)" and types[3] == nil)
  local named = stmt:get_named_types()
  assert(named.k == "INTEGER" and named.label == "VARCHAR(10)")
  local values = stmt:get_values()
  assert(values[1] == 1 and values[2] == "one" and values[3] == 2)
  local nv = stmt:get_named_values()
  assert(nv.k == 1 and nv.label == "one" and nv.twice == 2)
  assert(stmt:step() == sqlite3.ROW and stmt:step() == sqlite3.DONE)
  assert(stmt:reset() == sqlite3.OK)

  for _ = 1, 2 do
    local got = {}
    for row in stmt:nrows() do got[#got + 1] = row.label end
    assert(#got == 2 and got[1] == "one" and got[2] == "two")
  end
  local sum = 0
  for row in stmt:rows() do sum = sum + row[1] end
  for k, _, twice in stmt:urows() do sum = sum + k + twice end
  assert(sum == 3 + 3 + 6)
  assert(stmt:isopen())
  assert(tostring(stmt):match("^sqlite virtual machine %(0?x?%x+%)$"), tostring(stmt))
  assert(stmt:finalize() == sqlite3.OK and not stmt:isopen())
  assert(stmt:finalize() == sqlite3.OK)
  assert(tostring(stmt) == "sqlite virtual machine (closed)")
  fails("attempt to use closed sqlite statement", stmt.step, stmt)

  local byName = {}
  for row in db:nrows("SELECT k, label FROM p ORDER BY k") do byName[row.k] = row.label end
  assert(byName[1] == "one" and byName[2] == "two")
end

-- Guards change counters and the busy, interrupt controls.
do
  local before = db:total_changes()
  assert(db:exec("UPDATE p SET label = label || '!'") == sqlite3.OK)
  assert(db:changes() == 2 and db:total_changes() == before + 2)
  assert(db:busy_timeout(50) == sqlite3.OK)
  local rc = db:exec("SELECT k FROM p", function() db:interrupt() return 0 end)
  assert(rc == sqlite3.INTERRUPT, rc)
  assert(db:exec("SELECT 1") == sqlite3.OK)
end

-- Guards closing a database under live statements: they are finalized with it, report closed, and
-- neither use nor collection afterwards may crash; the same holds for an iteration in progress and
-- for a close issued from inside an exec callback.
do
  local d = assert(sqlite3.open_memory())
  assert(d:exec("CREATE TABLE q(v); INSERT INTO q VALUES (1), (2), (3)") == sqlite3.OK)
  local s1 = d:prepare("SELECT v FROM q")
  local s2 = d:prepare("INSERT INTO q VALUES (?)")
  assert(s1:step() == sqlite3.ROW)
  local iter, state = d:rows("SELECT v FROM q")
  assert(iter(state)[1] == 1)
  assert(d:close() == sqlite3.OK)
  assert(not d:isopen() and not s1:isopen() and not s2:isopen())
  assert(tostring(d) == "sqlite database (closed)")
  fails("attempt to use closed sqlite statement", s1.step, s1)
  fails("attempt to use closed sqlite statement", iter, state)
  fails("attempt to use closed sqlite database", d.exec, d, "SELECT 1")
  assert(s2:finalize() == sqlite3.OK and d:close() == sqlite3.OK)

  local e = assert(sqlite3.open_memory())
  assert(e:exec("CREATE TABLE q(v); INSERT INTO q VALUES (1), (2)") == sqlite3.OK)
  local rows = 0
  local rc = e:exec("SELECT v FROM q", function() rows = rows + 1; e:close() return 0 end)
  assert(rc == sqlite3.MISUSE and rows == 1 and not e:isopen())

  local f = assert(sqlite3.open_memory())
  f:prepare("SELECT 1")
  f:prepare("SELECT 2"):step()
  f, s1, s2, iter, state = nil, nil, nil, nil, nil
  collectgarbage()
  collectgarbage()
end

-- Guards persistence: a database file keeps its rows across close and reopen, and a read-only open
-- refuses writes with READONLY.
do
  local path = tempPath("persist.sqlite3")
  os.remove(path)
  local w = assert(sqlite3.open(path))
  assert(w:exec("CREATE TABLE kv(k TEXT PRIMARY KEY, v)") == sqlite3.OK)
  local ins = w:prepare("INSERT INTO kv VALUES (?, ?)")
  for i = 1, 3 do
    ins:bind_values("key" .. i, i * 1000000000000)
    assert(ins:step() == sqlite3.DONE)
    ins:reset()
  end
  ins:finalize()
  assert(w:close() == sqlite3.OK)

  local r = assert(sqlite3.open(path))
  local got = {}
  for row in r:nrows("SELECT k, v FROM kv ORDER BY k") do got[#got + 1] = row end
  assert(#got == 3 and got[3].k == "key3" and got[3].v == 3000000000000 and math.type(got[3].v) == "integer")
  assert(r:close() == sqlite3.OK)

  local ro = assert(sqlite3.open(path, sqlite3.OPEN_READONLY))
  assert(ro:exec("INSERT INTO kv VALUES ('x', 1)") == sqlite3.READONLY)
  ro:close()
end

assert(db:close() == sqlite3.OK)
for _, path in ipairs(created) do os.remove(path) end
