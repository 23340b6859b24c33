#include "engine/render/RenderContent.h"

#include <algorithm>

namespace vessa {

RenderContent::RenderContent(Kind kind, std::string name, int number)
    : kind_(kind), name_(std::move(name)), number_(number) {}

ContentRef RenderContent::Undefined() {
    static const ContentRef c = std::make_shared<const RenderContent>(Kind::Undefined, "", 0);
    return c;
}

ContentRef RenderContent::Stale() {
    static const ContentRef c = std::make_shared<const RenderContent>(Kind::Stale, "", 0);
    return c;
}

ContentRef RenderContent::Scene(std::string camera, int frame) {
    return std::make_shared<const RenderContent>(Kind::Scene, std::move(camera), frame);
}

ContentRef RenderContent::Depth(std::string camera, int frame) {
    return std::make_shared<const RenderContent>(Kind::Depth, std::move(camera), frame);
}

ContentRef RenderContent::Texture(std::string name) {
    return std::make_shared<const RenderContent>(Kind::Texture, std::move(name), 0);
}

ContentRef RenderContent::Bounded(ContentRef c) {
    if (!c) return Undefined();
    if (c->depth_ < kMaxDepth) return c;
    static const ContentRef cut = std::make_shared<const RenderContent>(Kind::Cut, "", 0);
    return cut;
}

ContentRef RenderContent::Copy(ContentRef of) {
    auto c = std::make_shared<RenderContent>(Kind::Copy, "", 0);
    c->main_ = Bounded(std::move(of));
    c->depth_ = c->main_->depth_ + 1;
    return c;
}

ContentRef RenderContent::Draw(std::string shader, int pass, std::vector<std::string> keywords,
                               std::vector<std::pair<std::string, ContentRef>> textures, ContentRef main) {
    // The printed name is the shader's last path segment ("Hidden/Uber" -> "Uber").
    auto slash = shader.find_last_of('/');
    if (slash != std::string::npos) shader.erase(0, slash + 1);
    auto c = std::make_shared<RenderContent>(Kind::Draw, std::move(shader), pass);
    c->keywords_ = std::move(keywords);
    c->main_ = Bounded(std::move(main));
    int depth = c->main_->depth_;
    for (auto& [prop, t] : textures) {
        t = Bounded(std::move(t));
        depth = std::max(depth, t->depth_);
    }
    c->textures_ = std::move(textures);
    c->depth_ = depth + 1;
    return c;
}

void RenderContent::AppendTo(std::string& out) const {
    switch (kind_) {
        case Kind::Undefined:
            out += "Undefined";
            return;
        case Kind::Stale:
            out += "Stale";
            return;
        case Kind::Cut:
            out += "...";
            return;
        case Kind::Scene:
        case Kind::Depth:
            out += kind_ == Kind::Scene ? "Scene(" : "Depth(";
            out += name_;
            out += ',';
            out += std::to_string(number_);
            out += ')';
            return;
        case Kind::Texture:
            out += "Texture(";
            out += name_;
            out += ')';
            return;
        case Kind::Copy:
            out += "Copy(";
            main_->AppendTo(out);
            out += ')';
            return;
        case Kind::Draw:
            out += name_;
            if (number_ >= 0) out += ':' + std::to_string(number_);
            if (!keywords_.empty()) {
                out += '[';
                for (size_t i = 0; i < keywords_.size(); ++i) {
                    if (i) out += ',';
                    out += keywords_[i];
                }
                out += ']';
            }
            if (!textures_.empty()) {
                out += '{';
                for (size_t i = 0; i < textures_.size(); ++i) {
                    if (i) out += ',';
                    out += textures_[i].first;
                    out += '=';
                    textures_[i].second->AppendTo(out);
                }
                out += '}';
            }
            out += '(';
            main_->AppendTo(out);
            out += ')';
            return;
    }
}

std::string RenderContent::ToString() const {
    std::string s;
    AppendTo(s);
    return s;
}

std::string ContentText(const ContentRef& c) {
    return c ? c->ToString() : "Undefined";
}

}  // namespace vessa
