#pragma once
// Binds the label on its object to a text key: shows the key's phrase when the object starts
// and again after every language change, until the component is destroyed. A missing or
// empty phrase shows the key itself in red.
#include <string>

#include "platform/di/Container.hpp"
#include "platform/di/SignalBus.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/ui/ILabel.hpp"

namespace kq::lib::localisation {

class LocalisationService;
struct LocaChangeSignal;

class LocaText final : public engine::Component {
public:
    std::string locaKey;  // authored

    // Injection.
    void Constructor(di::SignalBus& signalBus, LocalisationService& localisationService);
    // The same, for a label made from a template in a scene.
    using Inject = di::Deps<di::SignalBus&, LocalisationService&>;
    void Construct(di::SignalBus& signalBus, LocalisationService& localisationService) { Constructor(signalBus, localisationService); }

    // Shows the key's phrase now (nothing while the key is empty or the service is not
    // initialised, or without a label).
    void UpdateText();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnLocaChange(const LocaChangeSignal& signal);

    di::SignalBus* signalBus_ = nullptr;
    LocalisationService* localisationService_ = nullptr;
    ui::ILabel* label_ = nullptr;
    engine::Color authoredColor_ = engine::Color::White();
    bool subscribed_ = false;
};

}  // namespace kq::lib::localisation
