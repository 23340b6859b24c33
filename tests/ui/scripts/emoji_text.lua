-- EmojiText as scripts drive it: the emoji table, the text forms, a link handler, the patterns.
local E = EmojiText
E.ClearEmojiInfo()
E.AddEmojiInfo("{smile}", 0.5, 0.25, 0.125)
local t = UiTest.Make("EmojiText", "hi {smile} <url=item:7>sword</url>")
test.eq(t.text, "hi {smile} <url=item:7>sword</url>")
test.eq(t.noHrefText, "hi {smile} sword")
test.eq(t.filterText, "hi {smile} sword")
test.eq(t.emojiSize, 32)
test.near(t.emojiScale, 3.3, 1e-6)

local calls = {}
t.onHrefClick = function(url, point)
    calls[#calls + 1] = url
    test.eq(type(point.x), "number")
end
test.eq(type(t.onHrefClick), "function", "the handler reads back")
test.step()
test.eq(UiTest.Quads(t), 2 + 1 + 5 + 1, "two letters, the emoji, the link's five, its underline")
UiTest.ClickLink(t, 1)
test.eq(#calls, 1)
test.eq(calls[1], "item:7", "the raw address: the handler checks it")

-- Entries take effect at the next build: an unknown code is its letters.
E.RemoveEmojiInfo("{smile}")
t:RefreshText()
test.step()
test.eq(UiTest.Quads(t), 2 + 7 + 5 + 1)
E.AddEmojiInfo("{smile}", 0, 0, 0.25)
t.text = "{smile}"
test.step()
test.eq(UiTest.Quads(t), 1)

t:ClearOnHrefClick()
test.eq(t.onHrefClick, nil)
test.eq(E.s_HrefRegex, "<url=([^>\\n\\s]+)>(.*?)(</url>)")

-- Characters: a UTF-16 unit as a number, or a one-character string.
test.eq(E.IsEmojiCharacter(0xD83D), true, "a lone surrogate unit")
test.eq(E.IsEmojiCharacter("\u{2705}"), true)
test.eq(E.IsEmojiCharacter("a"), false)
test.raises(function() E.IsEmojiCharacter("") end)
test.raises(function() E.AddEmojiPatterns("[") end)
E.ClearEmojiPatterns()
test.eq(E.IsEmojiCharacter(0x2705), false)
for _, p in ipairs({"\\p{Cs}", "\\p{Co}", "\\p{Cn}", "[\\u2702-\\u27B0]"}) do E.AddEmojiPatterns(p) end
test.eq(E.IsEmojiCharacter(0x2705), true)
E.ClearEmojiInfo()
