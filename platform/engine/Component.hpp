#pragma once
// The base of everything that lives on a scene object. The object calls the hooks:
//   Awake      once, the first time the object is active in the hierarchy (after injection
//              when the object comes from a template or a scene installer);
//   OnEnable   each time the component becomes enabled on an active object (after Awake);
//   Start      once, before the component's first Update;
//   Update     once per frame while enabled on an active object;
//   LateUpdate once per frame while enabled on an active object, after the tweens and the
//              animation sampling of the frame (so it corrects the animated pose), before the
//              end-of-frame routines and drawing;
//   OnDisable  each time it stops being enabled on an active object (also before destruction);
//   OnDestroy  once, when the component or its object is destroyed, if Awake ran.
// Routines started by a component end when its object is deactivated or destroyed.
// A class that does not override Update or LateUpdate is learnt from the first call of the empty
// hook here and left out of that per-frame walk from then on (so an override never calls
// Component::Update or Component::LateUpdate itself).
#include <memory>

#include "platform/engine/LifetimeToken.hpp"
#include "platform/engine/ObjectRef.hpp"
#include "platform/engine/Routine.hpp"

namespace engine {

class GameObject;
class RoutineHost;
class Transform;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    // Enabling on an active object runs OnEnable at once, disabling runs OnDisable.
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Runs the routine's first step now; it ends with the object's activity.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    LifetimeToken Token() const { return lifetime_.Token(); }
    // A reference to this component that reads as null once it is destroyed.
    template <class T = Component>
    ObjectRef<T> Ref() {
        return ObjectRef<T>(dynamic_cast<T*>(this));
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class SceneManager;

    // Hook drivers, called by the object and the scene manager.
    void RunAwakeAndEnable();
    void RunDisable();
    void RunDestroy();
    void RunUpdate();
    void RunLateUpdate();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;  // OnDestroy ran; freed at the end of the frame
    bool updates_ = true;      // false once the empty Update above ran: the class has none of its own
    bool lateUpdates_ = true;  // the same for LateUpdate
    std::unique_ptr<RoutineHost> routines_;
    Lifetime lifetime_;
};

}  // namespace engine
