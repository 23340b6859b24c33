// A list of blank characters (one-character strings) that a text effect treats as blanks, kept with
// its UTF-16 form for the per-character test of the mesh walks. Main thread.
#pragma once

#include <string>
#include <vector>

class BlankList {
public:
    explicit BlankList(std::vector<std::string> initial);

    bool IsEmptyCharString(const std::string& s) const;
    void AddEmptyString(const std::string& s);
    void RemoveEmptyString(const std::string& s);
    void ClearEmptyString();
    bool IsBlank(char16_t c) const;
    const std::vector<std::string>& items() const { return items_; }

private:
    void Refresh();
    std::vector<std::string> items_;
    std::u16string single_;  // the one-unit entries
};
