// Content loaded from files under the data folder (templates, audio clips, animation
// controllers, input assets…), cached by path. Loaders register per asset type.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

namespace platform {

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& path() const { return path_; }

private:
    friend class Assets;
    std::string path_;
};

// A file that cannot be read or is not valid for its kind; the message names the file.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Assets {
public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file)>;

    // The data folder that asset paths are relative to; the installed one until a program sets
    // another (before it loads anything: setting it empties the cache).
    static void set_root(std::filesystem::path root);
    // The content folder of this program (see content_root_beside), or the packed one in a browser.
    static std::filesystem::path installed_root();
    // The content folder for the program file `program`: <prefix>/share/axestorm beside an
    // installed bin/, else a build tree's `data` link beside the program or one folder up; the
    // installed place when none holds content (so the error names where it was looked for).
    static std::filesystem::path content_root_beside(const std::filesystem::path& program);
    // Why `root` cannot be the data folder (missing, not a folder, or without the scene list
    // scenes/build.json), naming it; empty when it can.
    static std::string root_fault(const std::filesystem::path& root);
    static const std::filesystem::path& root();
    static std::filesystem::path resolve(const std::string& path);

    static void register_loader(std::type_index type, Loader loader);

    // Loads (or returns the cached) asset; throws AssetError. Safe from background threads.
    template <class A> static std::shared_ptr<const A> load(const std::string& path) {
        auto asset = std::dynamic_pointer_cast<const A>(load_any(typeid(A), path));
        if (!asset) throw AssetError(path + ": is not an asset of the expected kind");
        return asset;
    }
    static std::shared_ptr<const Asset> load_any(std::type_index type, const std::string& path);
    static void clear_cache();
};

template <class A> struct AssetLoaderRegistration {
    explicit AssetLoaderRegistration(std::function<std::shared_ptr<A>(const std::filesystem::path&)> load) {
        Assets::register_loader(typeid(A), [load](const std::filesystem::path& file) {
            return std::shared_ptr<Asset>(load(file));
        });
    }
};

}  // namespace platform
