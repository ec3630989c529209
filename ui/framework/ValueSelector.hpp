#pragma once
// A left/right picker over a list of values: the next and previous buttons step through the
// list, wrapping around at both ends, and the label shows the selected item.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RichTextLabel.hpp"

namespace qb::ui::framework {

template <class T>
class ValueSelector : public engine::Component {
public:
    void SetButtons(::ui::Button* next, ::ui::Button* previous) {
        next_ = engine::ObjectRef<::ui::Button>(next);
        previous_ = engine::ObjectRef<::ui::Button>(previous);
    }
    void SetLabel(::ui::RichTextLabel* label) { label_ = engine::ObjectRef<::ui::RichTextLabel>(label); }

    const std::vector<T>& Items() const { return items_; }
    int SelectedIndex() const { return selectedIndex_; }
    virtual T SelectedItem() const { return items_.empty() ? T{} : items_[static_cast<std::size_t>(selectedIndex_)]; }

    // The list becomes a copy of the items, then the first is selected.
    virtual void FillCollection(std::vector<T> items) {
        items_ = std::move(items);
        selectedIndex_ = 0;
        if (items_.empty()) {
            UpdateLabel();
            return;
        }
        Select(0);
    }

    // An index outside the list is an argument error naming "index".
    virtual T Select(int index) {
        if (index < 0 || index >= static_cast<int>(items_.size())) throw std::out_of_range("index");
        selectedIndex_ = index;
        UpdateLabel(index);
        return items_[static_cast<std::size_t>(index)];
    }

    // Steps by the increment, wrapping around in both directions however far it goes.
    T SelectNextItem(int increment) {
        if (items_.empty()) return T{};
        const int n = static_cast<int>(items_.size());
        return Select(((selectedIndex_ + increment) % n + n) % n);
    }

    void UpdateLabel() {
        if (items_.empty()) {
            if (auto* label = label_.Get()) label->SetText("");
            return;
        }
        UpdateLabel(selectedIndex_);
    }

protected:
    virtual std::string LabelOf(const T& item) const = 0;
    virtual void UpdateLabel(int index) {
        if (auto* label = label_.Get()) label->SetText(LabelOf(items_[static_cast<std::size_t>(index)]));
    }

    void Awake() override {
        if (auto* next = next_.Get()) nextListener_ = next->onClick.AddListener([this] { SelectNextItem(1); });
        if (auto* previous = previous_.Get()) previousListener_ = previous->onClick.AddListener([this] { SelectNextItem(-1); });
    }
    void Start() override { UpdateLabel(); }
    void OnDestroy() override {
        if (auto* next = next_.Get()) next->onClick.RemoveAllListeners();
        if (auto* previous = previous_.Get()) previous->onClick.RemoveAllListeners();
    }

private:
    engine::ObjectRef<::ui::Button> next_;
    engine::ObjectRef<::ui::Button> previous_;
    engine::ObjectRef<::ui::RichTextLabel> label_;
    std::vector<T> items_;
    int selectedIndex_ = 0;
    ::ui::Event<>::ListenerId nextListener_ = 0;
    ::ui::Event<>::ListenerId previousListener_ = 0;
};

class IntValueSelector final : public ValueSelector<int> {
protected:
    std::string LabelOf(const int& item) const override { return std::to_string(item); }
};

class StringValueSelector final : public ValueSelector<std::string> {
protected:
    std::string LabelOf(const std::string& item) const override { return item; }
};

}  // namespace qb::ui::framework
