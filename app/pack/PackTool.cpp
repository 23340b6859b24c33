#include "app/pack/PackTool.h"

#include <charconv>
#include <iomanip>

#include "app/pack/BundlePacker.h"
#include "app/pack/DevicePackager.h"
#include "engine/assets/BundleReader.h"

namespace vessa::pack {

int PackTool::UsageError(std::ostream& err) {
    Usage(err);
    return 2;
}

void PackTool::Usage(std::ostream& err) {
    err << "usage:\n"
           "  vessa-pack bundle -o OUT [-c none|lz4|lz4-runtime] [--block-size BYTES]\n"
           "                    [--kind EXT=KIND]... [--dir DIR]... [--list FILE]... [FILE...]\n"
           "  vessa-pack info BUNDLE\n"
           "  vessa-pack device -o DEVICE_DIR SOURCE_DIR   (SOURCE_DIR holds package.json)\n"
           "kinds: text texture template material shader sprite audio animation variants mesh texture3d "
           "controller\n";
}

int PackTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "-h" || args[0] == "--help") {
        Usage(err);
        return 2;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "bundle") return Bundle(rest, out, err);
    if (args[0] == "info") return Info(rest, out, err);
    if (args[0] == "device") return Device(rest, out, err);
    err << "vessa-pack: unknown command '" << args[0] << "'\n";
    Usage(err);
    return 2;
}

int PackTool::Bundle(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    BundlePacker packer;
    std::string output;
    BundleCompression compression = BundleCompression::LZ4Runtime;
    uint32_t blockSize = bundle_format::kDefaultBlockSize;
    struct Source {
        enum { Dir, List, File } type;
        std::string path;
    };
    std::vector<Source> sources;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "-o" || a == "--output") {
            if (!value(output)) return UsageError(err);
        } else if (a == "-c" || a == "--compression") {
            if (!value(v)) return UsageError(err);
            auto c = BundleCompressionFromName(v);
            if (!c) {
                err << "vessa-pack: unknown compression '" << v << "'\n";
                return 2;
            }
            compression = *c;
        } else if (a == "--block-size") {
            if (!value(v)) return UsageError(err);
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), blockSize);
            if (ec != std::errc() || p != v.data() + v.size() || blockSize < bundle_format::kMinBlockSize ||
                blockSize > bundle_format::kMaxBlockSize) {
                err << "vessa-pack: block size must be " << bundle_format::kMinBlockSize << ".."
                    << bundle_format::kMaxBlockSize << "\n";
                return 2;
            }
        } else if (a == "--kind") {
            if (!value(v)) return UsageError(err);
            auto eq = v.find('=');
            auto kind = eq == std::string::npos ? std::nullopt : AssetKinds::FromName(v.substr(eq + 1));
            if (!kind || eq == 0) {
                err << "vessa-pack: --kind wants EXT=KIND, got '" << v << "'\n";
                return 2;
            }
            packer.MapExtension(v.substr(0, eq), *kind);
        } else if (a == "--dir") {
            if (!value(v)) return UsageError(err);
            sources.push_back({Source::Dir, v});
        } else if (a == "--list") {
            if (!value(v)) return UsageError(err);
            sources.push_back({Source::List, v});
        } else if (!a.empty() && a[0] == '-') {
            err << "vessa-pack: unknown option '" << a << "'\n";
            return 2;
        } else {
            sources.push_back({Source::File, a});
        }
    }
    if (output.empty() || sources.empty()) {
        Usage(err);
        return 2;
    }
    // Extension mappings apply to every source, wherever they stand on the line.
    std::string error;
    for (const Source& s : sources) {
        bool ok = s.type == Source::Dir    ? packer.AddDirectory(s.path, &error)
                  : s.type == Source::List ? packer.AddList(s.path, &error)
                                           : packer.AddFile(s.path, {}, std::nullopt, &error);
        if (!ok) {
            err << "vessa-pack: " << error << "\n";
            return 1;
        }
    }
    for (const auto& w : packer.warnings()) err << "vessa-pack: " << w << "\n";
    if (!packer.Write(output, compression, blockSize, &error)) {
        err << "vessa-pack: " << error << "\n";
        return 1;
    }
    out << "wrote " << output << ": " << packer.inputs().size() << " assets, "
        << BundleCompressionName(compression) << "\n";
    return 0;
}

int PackTool::Info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        Usage(err);
        return 2;
    }
    std::string error;
    auto image = BundleReader::ReadFile(args[0], &error);
    if (!image) {
        err << "vessa-pack: " << args[0] << ": " << error << "\n";
        return 1;
    }
    out << "compression " << BundleCompressionName(image->compression) << "\n";
    if (image->blockSize) out << "block size " << image->blockSize << "\n";
    out << "content crc " << std::hex << std::setw(8) << std::setfill('0') << image->contentCrc << std::dec
        << std::setfill(' ') << "\n";
    out << "payload " << image->payloadSize << " bytes\n";
    out << "assets " << image->entries.size() << "\n";
    for (const auto& e : image->entries)
        out << "  " << std::left << std::setw(10) << AssetKinds::Name(e.kind) << std::right << std::setw(10)
            << e.size << "  " << e.name << "\n";
    return 0;
}

int PackTool::Device(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string output;
    std::string source;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--output") {
            if (i + 1 >= args.size()) return UsageError(err);
            output = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            err << "vessa-pack: unknown option '" << a << "'\n";
            return 2;
        } else if (source.empty()) {
            source = a;
        } else {
            return UsageError(err);
        }
    }
    if (output.empty() || source.empty()) return UsageError(err);
    DevicePackageReport report;
    std::string error;
    bool ok = DevicePackager::Build(source, output, &report, &error);
    for (const auto& w : report.warnings) err << "vessa-pack: " << w << "\n";
    if (!ok) {
        err << "vessa-pack: " << error << "\n";
        return 1;
    }
    out << "wrote " << report.apk << " (cipher " << report.cipher << ") and " << output << "/device.json\n";
    for (const auto& [what, entry] : report.placed) out << "  " << what << " -> " << entry << "\n";
    return 0;
}

}  // namespace vessa::pack
