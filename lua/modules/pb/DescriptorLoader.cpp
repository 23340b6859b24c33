#include "lua/modules/pb/DescriptorLoader.h"

#include <string>
#include <vector>

#include "lua/modules/pb/WireReader.h"

namespace pb {

namespace {

// Message nesting in a real schema stays shallow; deeper input is hostile.
constexpr int kMaxNesting = 64;
constexpr int32_t kMaxFieldNumber = (1 << 29) - 1;

struct FieldDesc {
    std::string name, extendee, typeName, defaultValue;
    int32_t number = 0;
    int32_t label = 1;
    int32_t type = 0;
    int32_t oneofIndex = -1;
    int packed = -1;  // -1: not stated
    bool hasDefault = false;
    bool proto3Optional = false;
};

struct EnumDesc {
    std::string name;
    std::vector<EnumValue> values;
};

struct MessageDesc {
    std::string name;
    std::vector<FieldDesc> fields, extensions;
    std::vector<MessageDesc> nested;
    std::vector<EnumDesc> enums;
    std::vector<std::string> oneofs;
    bool mapEntry = false;
};

struct FileDesc {
    std::string package, syntax;
    std::vector<MessageDesc> messages;
    std::vector<EnumDesc> enums;
    std::vector<FieldDesc> extensions;
};

enum class Step { Done, Skip, Fail };

class Parser {
public:
    explicit Parser(std::string_view data) : data_(data) {}

    bool parseSet(std::vector<FileDesc>& files) {
        WireReader r(data_.data(), 0, data_.size());
        return each(r, [&](uint32_t n, uint32_t wt, WireReader& in) {
            if (n != 1) return Step::Skip;
            files.emplace_back();
            return sub(in, wt, [&](WireReader& s) { return file(s, files.back()); });
        });
    }
    size_t failOffset() const { return failAt_; }

private:
    template <class F>
    bool each(WireReader& r, F&& onField) {
        while (!r.atEnd()) {
            uint32_t n = 0, wt = 0;
            if (!r.tag(n, wt)) return fail(r.faultOffset());
            const Step s = onField(n, wt, r);
            if (s == Step::Fail) return false;
            if (s == Step::Skip && !r.skip(wt, n)) return fail(r.faultOffset());
        }
        return true;
    }

    bool fail(size_t at) {
        failAt_ = at;
        return false;
    }

    template <class F>
    Step sub(WireReader& r, uint32_t wt, F&& parse) {
        size_t b = 0, e = 0;
        if (wt != kBytes) return fail(r.pos()), Step::Fail;
        if (!r.bytes(b, e)) return fail(r.faultOffset()), Step::Fail;
        WireReader s(r.base(), b, e);
        return parse(s) ? Step::Done : Step::Fail;
    }

    Step str(WireReader& r, uint32_t wt, std::string& out) {
        std::string_view v;
        if (wt != kBytes) return fail(r.pos()), Step::Fail;
        if (!r.bytes(v)) return fail(r.faultOffset()), Step::Fail;
        out.assign(v.data(), v.size());
        return Step::Done;
    }

    Step int32v(WireReader& r, uint32_t wt, int32_t& out) {
        uint64_t v = 0;
        if (wt != kVarint) return fail(r.pos()), Step::Fail;
        if (!r.varint(v)) return fail(r.faultOffset()), Step::Fail;
        out = static_cast<int32_t>(v);
        return Step::Done;
    }

    Step boolv(WireReader& r, uint32_t wt, bool& out) {
        int32_t v = 0;
        const Step s = int32v(r, wt, v);
        out = v != 0;
        return s;
    }

    bool file(WireReader& r, FileDesc& f) {
        return each(r, [&](uint32_t n, uint32_t wt, WireReader& in) {
            switch (n) {
                case 2:
                    return str(in, wt, f.package);
                case 4:
                    f.messages.emplace_back();
                    return sub(in, wt, [&](WireReader& s) { return message(s, f.messages.back(), 1); });
                case 5:
                    f.enums.emplace_back();
                    return sub(in, wt, [&](WireReader& s) { return enumType(s, f.enums.back()); });
                case 7:
                    f.extensions.emplace_back();
                    return sub(in, wt, [&](WireReader& s) { return field(s, f.extensions.back()); });
                case 12:
                    return str(in, wt, f.syntax);
                default:
                    return Step::Skip;
            }
        });
    }

    bool message(WireReader& r, MessageDesc& m, int depth) {
        if (depth > kMaxNesting) return fail(r.pos());
        return each(r, [&](uint32_t n, uint32_t wt, WireReader& in) {
            switch (n) {
                case 1:
                    return str(in, wt, m.name);
                case 2:
                    m.fields.emplace_back();
                    return sub(in, wt, [&](WireReader& s) { return field(s, m.fields.back()); });
                case 3:
                    m.nested.emplace_back();
                    return sub(in, wt, [&](WireReader& s) { return message(s, m.nested.back(), depth + 1); });
                case 4:
                    m.enums.emplace_back();
                    return sub(in, wt, [&](WireReader& s) { return enumType(s, m.enums.back()); });
                case 6:
                    m.extensions.emplace_back();
                    return sub(in, wt, [&](WireReader& s) { return field(s, m.extensions.back()); });
                case 7:
                    return sub(in, wt, [&](WireReader& s) {
                        return each(s, [&](uint32_t on, uint32_t owt, WireReader& oin) {
                            return on == 7 ? boolv(oin, owt, m.mapEntry) : Step::Skip;
                        });
                    });
                case 8:
                    m.oneofs.emplace_back();
                    return sub(in, wt, [&](WireReader& s) {
                        return each(s, [&](uint32_t on, uint32_t owt, WireReader& oin) {
                            return on == 1 ? str(oin, owt, m.oneofs.back()) : Step::Skip;
                        });
                    });
                default:
                    return Step::Skip;
            }
        });
    }

    bool field(WireReader& r, FieldDesc& f) {
        const bool parsed = each(r, [&](uint32_t n, uint32_t wt, WireReader& in) {
            switch (n) {
                case 1:
                    return str(in, wt, f.name);
                case 2:
                    return str(in, wt, f.extendee);
                case 3:
                    return int32v(in, wt, f.number);
                case 4:
                    return int32v(in, wt, f.label);
                case 5:
                    return int32v(in, wt, f.type);
                case 6:
                    return str(in, wt, f.typeName);
                case 7:
                    f.hasDefault = true;
                    return str(in, wt, f.defaultValue);
                case 8:
                    return sub(in, wt, [&](WireReader& s) {
                        return each(s, [&](uint32_t on, uint32_t owt, WireReader& oin) {
                            if (on != 2) return Step::Skip;
                            bool packed = false;
                            const Step st = boolv(oin, owt, packed);
                            f.packed = packed ? 1 : 0;
                            return st;
                        });
                    });
                case 9:
                    return int32v(in, wt, f.oneofIndex);
                case 17:
                    return boolv(in, wt, f.proto3Optional);
                default:
                    return Step::Skip;
            }
        });
        if (!parsed) return false;
        const auto type = static_cast<FieldType>(f.type);
        const bool needsName =
            type == FieldType::Message || type == FieldType::Enum || type == FieldType::Group;
        if (f.number < 1 || f.number > kMaxFieldNumber || f.label < 0 || f.label > 3 || f.type < 0 ||
            f.type > 18 || (f.type == 0 && f.typeName.empty()) || (needsName && f.typeName.empty()))
            return fail(r.pos());
        return true;
    }

    bool enumType(WireReader& r, EnumDesc& e) {
        return each(r, [&](uint32_t n, uint32_t wt, WireReader& in) {
            switch (n) {
                case 1:
                    return str(in, wt, e.name);
                case 2:
                    e.values.emplace_back();
                    return sub(in, wt, [&](WireReader& s) {
                        return each(s, [&](uint32_t vn, uint32_t vwt, WireReader& vin) {
                            if (vn == 1) return str(vin, vwt, e.values.back().name);
                            if (vn == 2) return int32v(vin, vwt, e.values.back().number);
                            return Step::Skip;
                        });
                    });
                default:
                    return Step::Skip;
            }
        });
    }

    std::string_view data_;
    size_t failAt_ = 0;
};

std::string fullName(std::string_view name) {
    if (!name.empty() && name.front() == '.') return std::string(name);
    std::string s = ".";
    s += name;
    return s;
}

struct Pending {
    Type* type;
    const MessageDesc* desc;
    bool proto3;
};

class Applier {
public:
    explicit Applier(Schema& s) : schema_(s) {}

    void apply(const std::vector<FileDesc>& files) {
        for (const auto& f : files) {
            const bool proto3 = f.syntax == "proto3";
            const std::string scope = f.package.empty() ? std::string() : "." + f.package;
            for (const auto& m : f.messages) declare(scope, m, proto3);
            for (const auto& e : f.enums) declareEnum(scope, e);
        }
        // Fields are filled once every type of the set is declared, so kinds of forward references are known.
        for (const auto& p : pending_) {
            for (const auto& fd : p.desc->fields) p.type->fields.push_back(makeField(fd, p.proto3));
            for (auto& field : p.type->fields)
                if (field.oneofIndex >= static_cast<int>(p.type->oneofs.size())) field.oneofIndex = -1;
            p.type->index();
        }
        for (const auto& f : files) {
            const bool proto3 = f.syntax == "proto3";
            for (const auto& e : f.extensions) extend(e, proto3);
        }
        for (const auto& p : pending_)
            for (const auto& e : p.desc->extensions) extend(e, p.proto3);
    }

private:
    void declare(const std::string& scope, const MessageDesc& m, bool proto3) {
        const std::string full = scope + "." + m.name;
        Type& t = schema_.obtain(full);
        // Extensions loaded before (or with an earlier version of) the message stay its fields.
        std::vector<Field> extensions;
        for (auto& f : t.fields)
            if (f.extension) extensions.push_back(std::move(f));
        t.reset();
        t.fields = std::move(extensions);
        t.defined = true;
        t.kind = Type::Kind::Message;
        t.isMap = m.mapEntry;
        t.proto3 = proto3;
        t.oneofs = m.oneofs;
        pending_.push_back({&t, &m, proto3});
        for (const auto& n : m.nested) declare(full, n, proto3);
        for (const auto& e : m.enums) declareEnum(full, e);
    }

    void declareEnum(const std::string& scope, const EnumDesc& e) {
        Type& t = schema_.obtain(scope + "." + e.name);
        t.reset();
        t.defined = true;
        t.kind = Type::Kind::Enum;
        t.values = e.values;
        t.index();
    }

    Field makeField(const FieldDesc& d, bool proto3) {
        Field f;
        f.name = d.name;
        f.number = d.number;
        f.repeated = d.label == 3;
        f.oneofIndex = d.oneofIndex;
        f.proto3Optional = d.proto3Optional;
        f.hasDefault = d.hasDefault;
        f.defaultValue = d.defaultValue;
        if (!d.typeName.empty()) f.typeRef = &schema_.obtain(fullName(d.typeName));
        if (d.type != 0)
            f.type = static_cast<FieldType>(d.type);
        else
            f.type = f.typeRef->defined && f.typeRef->kind == Type::Kind::Enum ? FieldType::Enum
                                                                               : FieldType::Message;
        if (f.type != FieldType::Message && f.type != FieldType::Enum && f.type != FieldType::Group)
            f.typeRef = nullptr;
        f.packed = f.repeated && isPackable(f.type) && (d.packed >= 0 ? d.packed == 1 : proto3);
        return f;
    }

    void extend(const FieldDesc& d, bool proto3) {
        if (d.extendee.empty()) return;
        Type& target = schema_.obtain(fullName(d.extendee));
        Field f = makeField(d, proto3);
        f.oneofIndex = -1;
        f.extension = true;
        target.fields.push_back(std::move(f));
        target.index();
    }

    Schema& schema_;
    std::vector<Pending> pending_;
};

}  // namespace

DescriptorLoader::Result DescriptorLoader::load(Schema& schema, std::string_view data) {
    std::vector<FileDesc> files;
    Parser parser(data);
    if (!parser.parseSet(files)) return {false, parser.failOffset()};
    Applier(schema).apply(files);
    return {true, data.size()};
}

}  // namespace pb
