#pragma once
// The player's consent to personalised ads, kept by the ads adapter and switched in the settings.
namespace qb::ui::popups {

class IPersonalAdsConsent {
public:
    virtual ~IPersonalAdsConsent() = default;
    virtual bool PersonalAdsConsent() const = 0;
    virtual void SetPersonalAdsConsent(bool consent) = 0;
};

}  // namespace qb::ui::popups
