#pragma once
// What the tutorial reaches of the character collection panel: its vertical scrolling, and the
// character view it last scrolled to (the first claimable character) with its claim button.
namespace ui {
class Button;
}

namespace qb::ui::metagame {

class IGrulkCollectionView {
public:
    virtual ~IGrulkCollectionView() = default;
    // The button that claims the character, or null while the view has none.
    virtual ::ui::Button* ClaimButton() const = 0;
};

class IGrulkCollectionPanel {
public:
    static constexpr const char* TypeId = "KQ.QB.UI.GrulkCollectionCanvasController";
    virtual ~IGrulkCollectionPanel() = default;
    virtual void SetScrollingEnabled(bool enabled) = 0;
    // The character view the panel last scrolled to, or null.
    virtual IGrulkCollectionView* LastScrolledGrulkView() const = 0;
};

}  // namespace qb::ui::metagame
