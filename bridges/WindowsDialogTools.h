// WindowsDialogTools: the Windows common-dialog open-file call, its record (fields in the published
// order; the five handles zero in a new record) and its 30 flag constants. The Android client has no
// such dialog: GetOpenFileName always fails with a missing-method error. Nothing in the client uses
// it; it is not visible to the scripts.
#pragma once

#include <cstdint>
#include <string>

namespace WindowsDialogTools {

struct WindowsFileOpenDialog {
    std::int32_t structSize = 0;
    std::uintptr_t dlgOwner = 0;
    std::uintptr_t instance = 0;
    std::string filter;
    std::string customFilter;
    std::int32_t maxCustFilter = 0;
    std::int32_t filterIndex = 0;
    std::string file;
    std::int32_t maxFile = 0;
    std::string fileTitle;
    std::int32_t maxFileTitle = 0;
    std::string initialDir;
    std::string title;
    std::int32_t flags = 0;
    std::int16_t fileOffset = 0;
    std::int16_t fileExtension = 0;
    std::string defExt;
    std::uintptr_t custData = 0;
    std::uintptr_t hook = 0;
    std::string templateName;
    std::uintptr_t reservedPtr = 0;
    std::int32_t reservedInt = 0;
    std::int32_t flagsEx = 0;
};

struct WindowsDialogOpenFlags {
    static constexpr std::int32_t OFN_READONLY = 1;
    static constexpr std::int32_t OFN_OVERWRITEPROMPT = 2;
    static constexpr std::int32_t OFN_HIDEREADONLY = 4;
    static constexpr std::int32_t OFN_NOCHANGEDIR = 8;
    static constexpr std::int32_t OFN_SHOWHELP = 16;
    static constexpr std::int32_t OFN_ENABLEHOOK = 32;
    static constexpr std::int32_t OFN_ENABLETEMPLATE = 64;
    static constexpr std::int32_t OFN_ENABLETEMPLATEHANDLE = 128;
    static constexpr std::int32_t OFN_NOVALIDATE = 256;
    static constexpr std::int32_t OFN_ALLOWMULTISELECT = 512;
    static constexpr std::int32_t OFN_EXTENSIONDIFFERENT = 1024;
    static constexpr std::int32_t OFN_PATHMUSTEXIST = 2048;
    static constexpr std::int32_t OFN_FILEMUSTEXIST = 4096;
    static constexpr std::int32_t OFN_CREATEPROMPT = 8192;
    static constexpr std::int32_t OFN_SHAREAWARE = 16384;
    static constexpr std::int32_t OFN_NOREADONLYRETURN = 32768;
    static constexpr std::int32_t OFN_NOTESTFILECREATE = 65536;
    static constexpr std::int32_t OFN_NONETWORKBUTTON = 131072;
    static constexpr std::int32_t OFN_NOLONGNAMES = 262144;
    static constexpr std::int32_t OFN_EXPLORER = 524288;
    static constexpr std::int32_t OFN_NODEREFERENCELINKS = 1048576;
    static constexpr std::int32_t OFN_LONGNAMES = 2097152;
    static constexpr std::int32_t OFN_ENABLEINCLUDENOTIFY = 4194304;
    static constexpr std::int32_t OFN_ENABLESIZING = 8388608;
    static constexpr std::int32_t OFN_DONTADDTORECENT = 33554432;
    static constexpr std::int32_t OFN_FORCESHOWHIDDEN = 268435456;
    static constexpr std::int32_t OFN_EX_NOPLACESBAR = 1;
    static constexpr std::int32_t OFN_SHAREFALLTHROUGH = 2;
    static constexpr std::int32_t OFN_SHARENOWARN = 1;
    static constexpr std::int32_t OFN_SHAREWARN = 0;
};

class WindowsDialogShow {
public:
    // Always throws std::runtime_error: the dialog's native entry point does not exist here.
    static bool GetOpenFileName(WindowsFileOpenDialog& dialog);
};

}  // namespace WindowsDialogTools
