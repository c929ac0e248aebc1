#pragma once
// The module cache: one named registry of the game's modules ("modules.audiomodule",
// "scenes.menu", "levels.level3", ...). A module is created on first use (its constructor is the
// module's load: it reads its save records then) and destroyed when dropped and no longer held.
// Holding a shared_ptr keeps a dropped module alive (a pending timer may still use it); the next
// require after a drop creates a fresh instance.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Module {
public:
    virtual ~Module() = default;
};

class ModuleCache {
public:
    using Factory = std::function<std::shared_ptr<Module>()>;

    // Tells the cache how to create a module by name. Defining a name again replaces its factory.
    void define(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }
    bool defined(const std::string& name) const { return factories_.count(name) != 0; }

    // The cached instance, created on first use; nullptr when no factory knows the name.
    std::shared_ptr<Module> require(const std::string& name) {
        if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
        auto f = factories_.find(name);
        if (f == factories_.end()) return nullptr;
        auto instance = f->second();
        loaded_[name] = instance;
        return instance;
    }
    template <class T>
    std::shared_ptr<T> require(const std::string& name) {
        return std::dynamic_pointer_cast<T>(require(name));
    }

    // Forgets the cached instance: the next require loads the module afresh.
    void drop(const std::string& name) {
        auto it = loaded_.find(name);
        if (it == loaded_.end()) return;
        std::shared_ptr<Module> last = std::move(it->second);  // destroyed after the map is consistent
        loaded_.erase(it);
    }
    bool isLoaded(const std::string& name) const { return loaded_.count(name) != 0; }
    void clear() {
        auto all = std::move(loaded_);
        loaded_.clear();
    }

private:
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::shared_ptr<Module>> loaded_;
};

}  // namespace engine
