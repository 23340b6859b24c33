#include "engine/platform/GameActivity.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/AndroidInterop.h"
#include "engine/platform/ApkArchive.h"
#include "engine/text/Utf8.h"

namespace vessa {

namespace {

struct ActivityState {
    std::shared_ptr<ApkArchive> apk;
};

bool IsUtf8Name(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name == "utf-8" || name == "utf8";
}

std::shared_ptr<ApkArchive> Apk(JavaInstance& self) {
    auto* st = self.State<ActivityState>();
    return st ? st->apk : nullptr;
}

std::shared_ptr<JavaClass> MakeClass() {
    auto cls = std::make_shared<JavaClass>();
    cls->AddMethod("ReadApkFileBytes", [](JavaInstance& self, const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        auto apk = Apk(self);
        auto entry = ApkArchive::AssetPath(a.String(0));
        if (!apk || !entry) return JavaValue();
        auto bytes = apk->Read(*entry);
        return bytes ? JavaValue(std::move(*bytes)) : JavaValue();
    });
    cls->AddMethod("ReadApkFileText", [](JavaInstance& self, const JavaArgs& a) -> JavaValue {
        a.ExpectCount(2);
        std::string encoding = a.String(1);
        if (!IsUtf8Name(encoding))
            throw AndroidJavaException("java.io.UnsupportedEncodingException", encoding);
        auto apk = Apk(self);
        auto entry = ApkArchive::AssetPath(a.String(0));
        if (!apk || !entry) return JavaValue();
        auto bytes = apk->Read(*entry);
        if (!bytes) return JavaValue();
        // Java decodes malformed UTF-8 with one U+FFFD per bad byte; so do we.
        return JavaValue(Utf8::ReplaceInvalidBytes(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())));
    });
    cls->AddMethod("IsApkFileExist", [](JavaInstance& self, const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        auto apk = Apk(self);
        auto entry = ApkArchive::AssetPath(a.String(0));
        return JavaValue(apk && entry && apk->Exists(*entry));
    });
    cls->AddMethod("ListApkDirFiles", [](JavaInstance& self, const JavaArgs& a) -> JavaValue {
        a.ExpectCount(1);
        auto apk = Apk(self);
        auto entry = ApkArchive::AssetPath(a.String(0));
        if (!apk || !entry) return JavaValue();
        auto names = apk->List(*entry);
        if (!names) return JavaValue();
        // Package-relative paths, so each can go straight back to ReadApkFileBytes.
        std::string dir = entry->size() > 6 ? entry->substr(7) + "/" : std::string();
        for (auto& n : *names) n = dir + n;
        return JavaValue(std::move(*names));
    });
    return cls;
}

}  // namespace

std::shared_ptr<JavaClass> GameActivity::standIn() {
    static std::shared_ptr<JavaClass>* cls = [] {
        auto* c = new std::shared_ptr<JavaClass>(MakeClass());
        AndroidInterop::RegisterClass(kClassName, *c);
        return c;
    }();
    return *cls;
}

AndroidJavaObject GameActivity::Install(std::shared_ptr<ApkArchive> apk) {
    auto cls = standIn();
    AndroidInterop::RegisterClass(kClassName, cls);  // again, in case a test replaced it
    auto state = std::make_shared<ActivityState>();
    state->apk = std::move(apk);
    AndroidJavaObject activity(std::make_shared<JavaInstance>(kClassName, std::move(state)));
    AndroidInterop::SetCurrentActivity(activity);
    return activity;
}

void GameActivity::Uninstall() {
    AndroidInterop::SetCurrentActivity(AndroidJavaObject());
}

void GameActivity::AddMethod(std::string name, JavaClass::Method fn) {
    standIn()->AddMethod(std::move(name), std::move(fn));
}

std::shared_ptr<ApkArchive> GameActivity::ApkOf(const JavaInstance& activity) {
    if (activity.className() != kClassName) return nullptr;
    auto* st = activity.State<ActivityState>();
    return st ? st->apk : nullptr;
}

}  // namespace vessa
