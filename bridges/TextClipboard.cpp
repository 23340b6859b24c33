#include "bridges/TextClipboard.h"

#include <mutex>

namespace Game::Vek {

namespace {
struct Buffer {
    std::mutex mu;
    std::string text;
};
Buffer& B() {
    static Buffer* b = new Buffer();
    return *b;
}
}  // namespace

std::string TextClipboard::systemCopyBuffer() {
    std::lock_guard lock(B().mu);
    return B().text;
}

void TextClipboard::set_systemCopyBuffer(std::string text) {
    std::lock_guard lock(B().mu);
    B().text = std::move(text);
}

}  // namespace Game::Vek
