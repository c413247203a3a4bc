#pragma once

#include <typeindex>
#include <unordered_map>

namespace velmora {

// The services that modules offer each other: a module installed earlier
// provides an object, a later one finds it by its type. A module never
// reaches another through the window's widgets. Not owning.
class ModuleServices {
public:
    template <class T> void provide(T& service) { services_[std::type_index(typeid(T))] = &service; }
    // Null when no module provided one (a module's tests may run it alone).
    template <class T> T* find() const {
        const auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<std::type_index, void*> services_;
};

} // namespace velmora
