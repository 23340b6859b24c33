// What a render target holds, as an immutable description instead of pixels: the scene of a camera
// in a frame, its depth, a copy of other content, a draw of a shader pass over a main input with
// keywords and further texture inputs, a named texture asset, Undefined (a fresh temporary) or Stale
// (a pooled temporary handed out again). Descriptions are shared, never changed, and print compactly:
//
//   Scene(Main,3)   Depth(Main,3)   Copy(Scene(Main,3))   Texture(noise)   Undefined   Stale
//   Uber[BLOOM,TONEMAPPING]{_BloomTex=BloomEffect:4(...)}(Copy(Scene(Main,3)))
//
// A draw prints the shader's last name segment, ":pass" when one pass was drawn, the material's
// keywords in brackets, its other texture inputs in braces and its main input in parentheses.
// Chains are cut at kMaxDepth levels ("..."), so content fed back into itself frame after frame
// stays bounded.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vessa {

class RenderContent;
using ContentRef = std::shared_ptr<const RenderContent>;

class RenderContent {
public:
    enum class Kind { Undefined, Stale, Scene, Depth, Copy, Draw, Texture, Cut };
    static constexpr int kMaxDepth = 48;

    static ContentRef Undefined();
    static ContentRef Stale();
    static ContentRef Scene(std::string camera, int frame);
    static ContentRef Depth(std::string camera, int frame);
    static ContentRef Copy(ContentRef of);
    // pass -1: every pass.
    static ContentRef Draw(std::string shader, int pass, std::vector<std::string> keywords,
                           std::vector<std::pair<std::string, ContentRef>> textures, ContentRef main);
    static ContentRef Texture(std::string name);

    Kind kind() const { return kind_; }
    const std::string& name() const { return name_; }  // camera, shader or texture name
    int frame() const { return number_; }
    int pass() const { return number_; }
    const std::vector<std::string>& keywords() const { return keywords_; }
    const std::vector<std::pair<std::string, ContentRef>>& textures() const { return textures_; }
    const ContentRef& main() const { return main_; }
    int depth() const { return depth_; }

    std::string ToString() const;

    RenderContent(Kind kind, std::string name, int number);

private:
    void AppendTo(std::string& out) const;
    static ContentRef Bounded(ContentRef c);

    Kind kind_;
    std::string name_;
    int number_ = 0;
    std::vector<std::string> keywords_;
    std::vector<std::pair<std::string, ContentRef>> textures_;
    ContentRef main_;
    int depth_ = 1;
};

// Null prints as "Undefined".
std::string ContentText(const ContentRef& c);

}  // namespace vessa
