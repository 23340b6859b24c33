// The script surface of the device bridges: registers Game.Vek.PhoneTools with its platform
// variants (AndroidTools, iOSTools, WindowsTools), the global ZtFixPhoneNameDefine, and the static
// helpers Game.Vek.AndroidHelper, GenericUtil, iOSHelper and WindowsHelper in one VM. The VM host
// calls it once per VM, after the engine classes (VessaEngine.Behaviour and its bases). It also makes
// sure the facade types and the device stand-ins are installed, and points the script API's
// packaged-file reader at PhoneTools.ReadApkFileBytes. Ends with the publisher-SDK bridge
// (RegisterSdk), so the library has one entry in LuaRegistrationList.
#pragma once

namespace lua {
class Registry;
}

namespace Game::Vek {

void RegisterBridges(lua::Registry& reg);

}  // namespace Game::Vek
