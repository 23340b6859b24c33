-- The demo game: logs in to the demo game server, takes its pushed packets raw and decoded, answers
-- them field by field, downloads a file with an MD5 check, restarts its own VM once and says goodbye
-- from the new VM over the connection that outlived the old one. Every step is one "demo:" line in
-- the client's log. The exchange is described in docs/demo.md.

local Debug = VessaEngine.Debug
local GNW = Game.Vek.GameNetWork.Instance
local ByteBuffer = Game.Vek.ByteBuffer
local Parser = Game.Vek.LuaProtoDataOptimal

local CMD = {
  Login = 1, Hello = 10, HeroAck = 11, NoticeAck = 12, DownloadResult = 13, Bye = 14, UseDecoded = 15, Ping = 16,
  LoginResult = 1001, Hero = 1002, DownloadOffer = 1003, Notice = 1004, Farewell = 1005,
}
-- Give up when the exchange makes no progress for this long (wall-clock seconds: under the manual
-- clock game time runs far ahead of the network).
local STALL_LIMIT = 30

local demo = {heroes = 0, lastProgress = 0, done = false, pings = 0}

-- Every line ends with the simulated time it was written at (under --manual-clock it is the same in
-- every run up to the network's own timing).
local function say(text) Debug.Log(string.format('demo: %s [t=%.3f]', text, VessaEngine.Time.time)) end
local function fail(text)
  Debug.LogError('demo: ' .. text)
  demo.done = true
  VessaEngine.Application.Quit(1)
end
local function progress() demo.lastProgress = os.time() end

local function registerSchemas()
  Game.Vek.LuaProtoData.SetProtoInfos({
    S1001 = {{'ok', 2}, {'playerId', 6}, {'motd', 10}},
    S1002 = {{'seq', 6}, {'name', 10}, {'level', 4}, {'exp', 8}, {'items', 11, 'Item'}},
    Item = {{'id', 6}, {'count', 4}},
    S1003 = {{'url', 10}, {'md5', 10}, {'size', 6}},
    S1005 = {{'text', 10}},
  })
  say('message schemas registered (LoginResult, Hero, Item, DownloadOffer, Farewell)')
end

local function send(cmd, fill, gated)
  local out = ByteBuffer.New(cmd, 0)
  if fill then fill(out) end
  if gated then GNW:SendBuffer(cmd, out) else GNW:SendSyncBuffer(cmd, out) end
end

local function onHero(t, how)
  demo.heroes = demo.heroes + 1
  local sum = 0
  for _, item in ipairs(t.items) do sum = sum + item.count end
  say(string.format('hero %d "%s" level %d exp %s with %d items (%s)', t.seq, t.name, t.level,
                    tostring(t.exp), #t.items, how))
  send(CMD.HeroAck, function(out)
    out:WriteInt(t.seq)
    out:WriteString(t.name)
    out:WriteShort(#t.items)
    out:WriteInt(sum)
  end)
  if demo.heroes == 2 then
    GNW.bUseLuaParser = false
    say('switching to decoded hand-over')
    send(CMD.UseDecoded)
  end
end

-- A heartbeat once a second of wall-clock time: the transport notices a server that has gone only
-- when a send fails, so a quiet client would never learn of it.
local function heartbeat()
  local now = os.time()
  if not demo.pinging or demo.done or now == demo.lastPing then return end
  demo.lastPing = now
  demo.pings = demo.pings + 1
  send(CMD.Ping, function(out) out:WriteInt(demo.pings) end)
end

local function startDownload(offer)
  local path = VessaEngine.Application.persistentDataPath .. '/demo.bin'
  say(string.format('downloading %s (%d bytes) to demo.bin', offer.url, offer.size))
  local job = Game.Vek.HttpDownload.New(offer.url, path)
  job:SendWebRequest()
  demo.download = {job = job, offer = offer}
end

local function checkDownload()
  local d = demo.download
  if not d or not d.job.isDone then return end
  demo.download = nil
  local job, offer = d.job, d.offer
  local md5 = job.md5 or ''
  local ok = job.errorCode == 0 and md5:lower() == offer.md5:lower() and job.downloadSize == offer.size
  if ok then
    say(string.format('download verified: %d bytes, md5 %s', job.downloadSize, md5:lower()))
  else
    Debug.LogError(string.format('demo: download failed: code %d, md5 %s, expected %s', job.errorCode, md5,
                                 offer.md5))
  end
  send(CMD.DownloadResult, function(out)
    out:WriteByte(ok and 1 or 0)
    out:WriteString(md5:lower())
    out:WriteInt(job.downloadSize)
  end)
  job:Dispose()
  progress()
  if not ok then return fail('giving up after the failed download') end
  say('restarting the script VM; the connection stays up')
  demo.done = true
  Game.Vek.CSToLuaInterManager.ReStartLuaVm()
end

local function onRaw(list)
  for _, e in ipairs(list) do
    progress()
    if e.cmd == CMD.LoginResult then
      local t = Parser.ParserProto(e.cmd, e.buffer)
      if not t or t.ok ~= 1 then return fail('login refused') end
      say(string.format('logged in as player %d: "%s"', t.playerId, t.motd))
      GNW.bLoginGameSus = true
      say('login gate open: held sends go out now')
      demo.pinging = true
    elseif e.cmd == CMD.Notice then
      local text = e.buffer:ReadString()
      say(string.format('notice (raw, %d bytes): %s', e.dataSize, text))
      send(CMD.NoticeAck, function(out) out:WriteInt(#text) end)
    elseif e.cmd == CMD.Hero then
      local t = Parser.ParserProto(e.cmd, e.buffer)
      if not t then return fail('hero packet did not decode') end
      onHero(t, string.format('raw buffer of %d bytes, parsed by the script', e.dataSize))
    else
      say('ignoring raw packet ' .. e.cmd)
    end
  end
end

local function onDecoded(list)
  for _, e in ipairs(list) do
    progress()
    local t = e.protoTable
    if not t then
      say('packet ' .. e.cmd .. ' has no schema')
    elseif e.cmd == CMD.Hero then
      onHero(t, 'decoded by the client')
    elseif e.cmd == CMD.DownloadOffer then
      startDownload(t)
    elseif e.cmd == CMD.Farewell then
      say('server says: ' .. t.text)
      GNW:Disconnect('demo finished')
    end
  end
end

local function onState(code, msg)
  say(string.format('connection state %d: %s', code, msg))
  if code == 102 or code == 103 then
    if not demo.byeSent then say('disconnected before the end of the exchange') end
    say('quitting')
    demo.done = true
    VessaEngine.Application.Quit(0)
  end
end

local function firstSession(host, port)
  say(string.format('connecting to the game server at %s:%d', host, port))
  GNW:ConnectGame(host, port, function()
    say('connected')
    send(CMD.Hello, function(out) out:WriteString('hello from the demo') end, true)
    say('hello queued behind the login gate')
    send(CMD.Login, function(out)
      out:WriteString('demo-hero')
      out:WriteInt(1)
    end)
    say('login sent')
  end)
end

local function secondSession()
  say('script VM restarted: the connection is still logged in')
  demo.byeSent = true
  send(CMD.Bye, function(out) out:WriteString('bye') end)
  say('bye sent')
end

function LuaCoreMain()
  say('script VM started (' .. _VERSION .. ')')
  local address = os.getenv('VESSA_DEMO_SERVER') or ''
  local host, port = address:match('^(.+):(%d+)$')
  if not host then return fail('VESSA_DEMO_SERVER is not set to host:port') end
  registerSchemas()
  GNW.onLuaMessage = onRaw
  GNW.onLuaTableMessage = onDecoded
  GNW.onLuaTcpStateHandler = onState
  progress()
  if GNW:CheckConnect() and GNW.bLoginGameSus then
    GNW.bUseLuaParser = false
    secondSession()
  else
    firstSession(host, tonumber(port))
  end
  UpdateBeat:Add(function()
    heartbeat()
    checkDownload()
    if not demo.done and os.time() - demo.lastProgress > STALL_LIMIT then
      fail('the exchange stalled')
    end
  end)
end

-- Called whenever this VM is torn down: at the VM restart as well as at the application's quit.
function OnApplicationQuit()
  say('this script VM is shutting down')
end
