/*
 * Keeps a text component showing the phrase for its key. Constructor must supply the signal bus
 * and service before Start, which finds the label, fills it and subscribes; each language change
 * then fills it again until OnDestroy unsubscribes.
 */
#include "foundation/localisation/LocaText.hpp"

#include "foundation/localisation/LocaChangeSignal.hpp"
#include "foundation/localisation/LocalisationService.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RichTextLabel.hpp"

namespace kq::lib::localisation {

void LocaText::Constructor(di::SignalBus& signalBus, LocalisationService& localisationService) {
    signalBus_ = &signalBus;
    localisationService_ = &localisationService;
}

void LocaText::Start() {
    if (auto* rich = GetGameObject().GetComponent<ui::RichTextLabel>()) {
        label_ = rich;
    } else if (auto* plain = GetGameObject().GetComponent<ui::Label>()) {
        label_ = plain;
    } else {
        engine::Log::Error("GameObject '" + GetGameObject().Name() +
                           "' with LocaText component don't have a text component.");
        return;
    }
    // Must be read before the first UpdateText, which may turn the label red; otherwise red would
    // be remembered as the authored colour.
    authoredColor_ = label_->GetColor();
    UpdateText();
    if (signalBus_ != nullptr) {
        signalBus_->Subscribe<LocaChangeSignal>(this, &LocaText::OnLocaChange);
        subscribed_ = true;
    }
}

void LocaText::OnDestroy() {
    // The flag is set only after subscribing, so an object without a text component or signal bus
    // skips this.
    if (subscribed_) signalBus_->TryUnsubscribe<LocaChangeSignal>(this, &LocaText::OnLocaChange);
    subscribed_ = false;
}

void LocaText::OnLocaChange(const LocaChangeSignal& /*signal*/) { UpdateText(); }

// Until the service is initialized the label keeps its present text, and a later language change
// tries again.
void LocaText::UpdateText() {
    if (label_ == nullptr || locaKey.empty() || localisationService_ == nullptr ||
        !localisationService_->Initialized()) {
        return;
    }
    const auto phrase = localisationService_->GetPhrase(locaKey);
    if (!phrase || phrase->empty()) {
        // A missing or empty phrase shows the raw key in red, making the gap visible on screen.
        label_->SetText(locaKey);
        label_->SetColor(engine::Color::Red());
        return;
    }
    label_->SetText(*phrase);
    // Undoes the red left by an earlier language that lacked the phrase.
    label_->SetColor(authoredColor_);
}

}  // namespace kq::lib::localisation
