-- The text effects and helpers as scripts reach them: added by name, configured through their
-- fields and properties, and the shared blank lists.
local text = UiTest.Make("Text", "ab c\nde")
local go = text.gameObject

local gradient = go:AddComponent("UIGradient")
gradient.topColor = Color.New(1, 0, 0, 1)
gradient.bottomColor = Color.New(0, 0, 1, 1)
test.near(gradient.topColor.r, 1, 1e-6)
test.step()
local top, bottom = UiTest.VertexColor(text, 1), UiTest.VertexColor(text, UiTest.Quads(text) * 4)
test.eq(top[1], 255)
test.eq(bottom[3], 255)

local reveal = go:AddComponent("UITextVisible")
reveal.visibleCharacterCount = 4
test.step()
test.eq(UiTest.Quads(text), 3, "a, b, the space, c")
test.eq(reveal.textComponent, text)
test.eq(UITextVisible.IsEmptyCharString("\r"), true)
UITextVisible.AddEmptyString("c")
reveal.visibleCharacterCount = 5  -- the list is read at the next build
test.step()
test.eq(UiTest.Quads(text), 2, "c is a blank now: a, b, the space, c, the line feed")
UITextVisible.RemoveEmptyString("c")
reveal.visibleCharacterCount = 99

local spacing = go:AddComponent("UITextSpacing")
spacing.offset = 10
test.eq(spacing.offset, 10)
test.eq(spacing.bEmptySpaceExtend, true)
test.eq(spacing.bStartEmptySpaceExtend, false)
test.eq(UITextSpacing.IsEmptyCharString(" "), true)
test.eq(UITextSpacing.IsEmptyCharString("\r"), false, "each effect has its own list")

local bold = go:AddComponent("OutlineBold")
test.step()
test.eq(UiTest.Quads(text), 5 * 3, "two copies and the glyph")
bold.enabled = false
test.step()
test.eq(UiTest.Quads(text), 5)

local nbsp = go:AddComponent("NonBreakingSpaceText")
test.eq(NonBreakingSpaceText.noBrekingSpace, "\u{A0}")
test.ok(nbsp ~= nil)

test.ok(VessaEngine.UI.Empty4Raycast ~= nil, "the invisible target's type")
local blocker = VessaEngine.GameObject.New("blocker"):AddComponent("Empty4Raycast")
test.ok(blocker ~= nil)

local handle = UiTest.Make("Handle", "abc")
local h = handle.gameObject:GetComponent("DirtyFontHandle")
test.eq(h.text, handle)
h:SetDirty()
