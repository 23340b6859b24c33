// The planar-shadow channel of the shaders: the global keyword "CLOUD_ON" with the texture
// "_PlanarShadowTex" and the vector "_PlanarShadowParams", written by the cloud shadows or by the
// caustics of a scene. Each enabled writer counts as wanting the keyword, so the weather switching it
// off for rain or snow gives it back when it stops while anyone still wants it, and a writer switched
// off takes the keyword away only when it was the last.
#pragma once

namespace vessa {
class Texture;
struct Vector4;
}  // namespace vessa

class PlanarShadowChannel {
public:
    static constexpr const char* kKeyword = "CLOUD_ON";

    // A writer was enabled (Want) or disabled (Unwant); Unwant switches the keyword off when no
    // writer is left and says whether it did.
    static void Want();
    static bool Unwant();
    static int wanting() { return wanting_; }

    // Rain or snow stopped: the keyword comes back while anyone wants it.
    static void RestoreAfterWeather();

    static void Enable();
    static void Disable();
    static void SetTexture(vessa::Texture* texture);
    static void SetParams(const vessa::Vector4& params);

    static void ResetForTests() { wanting_ = 0; }

private:
    static int wanting_;
};
