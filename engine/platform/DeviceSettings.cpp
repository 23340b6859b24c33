#include "engine/platform/DeviceSettings.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace vessa {

namespace {

using json = nlohmann::json;

class Reader {
public:
    Reader(const json& obj, std::string prefix, std::vector<std::string>* warnings)
        : obj_(obj), prefix_(std::move(prefix)), warnings_(warnings) {}

    void Text(const char* key, std::string& out) {
        if (const json* v = Find(key)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Warn(key, "a text");
        }
    }
    void Bool(const char* key, bool& out) {
        if (const json* v = Find(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Warn(key, "true or false");
        }
    }
    void Int(const char* key, int& out) {
        if (const json* v = Find(key)) {
            if (v->is_number_integer() && v->get<int64_t>() >= INT32_MIN && v->get<int64_t>() <= INT32_MAX)
                out = v->get<int>();
            else
                Warn(key, "a whole number");
        }
    }
    void Float(const char* key, float& out) {
        if (const json* v = Find(key)) {
            if (v->is_number())
                out = v->get<float>();
            else
                Warn(key, "a number");
        }
    }
    template <class E>
    void Enum(const char* key, E& out, std::optional<E> (*parse)(std::string_view)) {
        if (const json* v = Find(key)) {
            std::optional<E> e;
            if (v->is_string()) e = parse(v->get<std::string>());
            if (e)
                out = *e;
            else
                Warn(key, "a known name");
        }
    }
    void RectValue(const char* key, Rect& out) {
        if (const json* v = Find(key)) {
            if (v->is_array() && v->size() == 4 &&
                std::all_of(v->begin(), v->end(), [](auto& x) { return x.is_number(); }))
                out = Rect((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                           (*v)[3].get<float>());
            else
                Warn(key, "[x, y, width, height]");
        }
    }
    const json* Object(const char* key) {
        const json* v = Find(key);
        if (v && !v->is_object()) {
            Warn(key, "an object");
            return nullptr;
        }
        return v;
    }

private:
    const json* Find(const char* key) const {
        auto it = obj_.find(key);
        return it == obj_.end() || it->is_null() ? nullptr : &*it;
    }
    void Warn(const char* key, const char* expected) {
        if (warnings_)
            warnings_->push_back("\"" + prefix_ + key + "\" should be " + expected + "; default kept");
    }

    const json& obj_;
    std::string prefix_;
    std::vector<std::string>* warnings_;
};

}  // namespace

bool DeviceSettings::Parse(std::string_view text, DeviceSettings& out, std::string* error,
                           std::vector<std::string>* warnings) {
    out = DeviceSettings{};
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = root.is_discarded() ? "not valid JSON" : "not a JSON object";
        return false;
    }
    Reader r(root, "", warnings);
    r.Enum("platform", out.platform, ParseRuntimePlatform);
    r.Bool("developmentBuild", out.developmentBuild);
    r.Text("apk", out.apk);
    r.Text("productName", out.productName);
    r.Text("identifier", out.identifier);
    r.Text("version", out.version);
    r.Text("companyName", out.companyName);
    r.Enum("language", out.language, ParseSystemLanguage);
    r.Enum("internetReachability", out.internetReachability, ParseNetworkReachability);
    if (const json* screen = r.Object("screen")) {
        Reader s(*screen, "screen.", warnings);
        s.Int("width", out.screenWidth);
        s.Int("height", out.screenHeight);
        s.Float("dpi", out.dpi);
        s.Bool("fullScreen", out.fullScreen);
        s.Enum("orientation", out.orientation, ParseScreenOrientation);
        s.RectValue("safeArea", out.safeArea);
    }
    if (const json* system = r.Object("system")) {
        Reader s(*system, "system.", warnings);
        SystemInfo::Values& v = out.system;
        s.Int("processorCount", v.processorCount);
        s.Text("processorType", v.processorType);
        s.Int("processorFrequency", v.processorFrequency);
        s.Int("systemMemorySize", v.systemMemorySize);
        s.Int("graphicsMemorySize", v.graphicsMemorySize);
        s.Text("graphicsDeviceName", v.graphicsDeviceName);
        s.Text("graphicsDeviceVendor", v.graphicsDeviceVendor);
        s.Text("graphicsDeviceVersion", v.graphicsDeviceVersion);
        s.Int("graphicsShaderLevel", v.graphicsShaderLevel);
        s.Int("maxTextureSize", v.maxTextureSize);
        s.Bool("supportsInstancing", v.supportsInstancing);
        s.Text("deviceModel", v.deviceModel);
        s.Text("deviceName", v.deviceName);
        s.Text("deviceUniqueIdentifier", v.deviceUniqueIdentifier);
        s.Text("operatingSystem", v.operatingSystem);
    }
    if (out.screenWidth <= 0 || out.screenHeight <= 0) {
        if (warnings) warnings->push_back("screen size must be positive; default kept");
        out.screenWidth = DeviceSettings{}.screenWidth;
        out.screenHeight = DeviceSettings{}.screenHeight;
    }
    return true;
}

}  // namespace vessa
