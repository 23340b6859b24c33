// The script surface of the log switchboard and the zlib helpers: CustomLog and ZlibCompress.
#pragma once

namespace lua {
class Registry;
}

void RegisterLauncherLog(lua::Registry& reg);
