// The script surface of the publisher-SDK bridge: registers Game.SDK.ZtSDKInterface,
// Game.SDK.ZtPavoSDK (with its seventeen callback fields), Game.SDK.ZtSDKInterface_PCSDK,
// Game.SDK.ZtSDKJsonDefine and the receiving component PavoSdkCallback (no members of its own) in
// one VM. RegisterBridges runs it last, once per VM, after the engine classes (VessaEngine.Behaviour
// and its bases). It also enters the SDK components into the engine's type registry and makes sure the
// SDK's Android side (TamvoSdkBridgeStandIn) is installed.
#pragma once

namespace lua {
class Registry;
}

namespace Game::SDK {

void RegisterSdk(lua::Registry& reg);

}  // namespace Game::SDK
