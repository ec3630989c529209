#pragma once
// Stands in for the process-wide store in which screens keep property values across scene
// reloads; nothing stores in it yet, so emptying it only counts the calls.
namespace kq::standins {

class GameObjectDataStorage {
public:
    static void ClearCache() { ++clears_; }
    static int Clears() { return clears_; }

private:
    static inline int clears_ = 0;
};

}  // namespace kq::standins
