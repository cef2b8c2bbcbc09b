#include "platform/runtime/assets.hpp"

#include <map>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {
struct State {
    std::mutex mutex;
    std::filesystem::path root = Assets::installed_root();
    std::unordered_map<std::type_index, Assets::Loader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const Asset>> cache;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Assets::set_root(std::filesystem::path root) {
    std::lock_guard lock(state().mutex);
    state().root = std::move(root);
    state().cache.clear();
}

const std::filesystem::path& Assets::root() { return state().root; }

// An installed game keeps its content beside its program (bin/axestorm → share/axestorm), so it
// runs from any prefix with no path compiled in. A program in a build tree finds the source
// content through the `data` link the build puts next to it (test programs sit one folder lower).
std::filesystem::path Assets::content_root_beside(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path();
    const std::filesystem::path installed = folder.parent_path() / "share" / "axestorm";
    for (const auto& candidate : {installed, folder / "data", folder.parent_path() / "data"})
        if (root_fault(candidate).empty()) {
            std::error_code ec;
            auto resolved = std::filesystem::weakly_canonical(candidate, ec);
            return ec ? candidate : resolved;
        }
    return installed;  // missing: the caller's check names the folder it looked for
}

// The browser build has no program file: its content is packed at the source path.
std::filesystem::path Assets::installed_root() {
#ifdef __EMSCRIPTEN__
    return AXESTORM_DATA_DIR;
#else
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return content_root_beside(ec ? std::filesystem::path("axestorm") : program);
#endif
}

std::string Assets::root_fault(const std::filesystem::path& root) {
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) return "the data folder '" + root.string() + "' does not exist";
    if (!std::filesystem::is_directory(root, ec)) return "the data folder '" + root.string() + "' is not a folder";
    if (!std::filesystem::is_regular_file(root / "scenes" / "build.json", ec))
        return "the data folder '" + root.string() + "' has no scene list scenes/build.json";
    return {};
}

std::filesystem::path Assets::resolve(const std::string& path) {
    std::filesystem::path relative(path);
    if (relative.is_absolute()) return relative;
    return state().root / relative;
}

void Assets::register_loader(std::type_index type, Loader loader) {
    std::lock_guard lock(state().mutex);
    state().loaders[type] = std::move(loader);
}

std::shared_ptr<const Asset> Assets::load_any(std::type_index type, const std::string& path) {
    Loader loader;
    std::filesystem::path file;
    {
        std::lock_guard lock(state().mutex);
        if (auto it = state().cache.find({type, path}); it != state().cache.end()) return it->second;
        auto found = state().loaders.find(type);
        if (found == state().loaders.end()) throw AssetError(path + ": no loader for this kind of asset");
        loader = found->second;
        file = resolve(path);
    }
    if (path.find("..") != std::string::npos && !std::filesystem::path(path).is_absolute())
        throw AssetError(path + ": asset paths may not leave the data folder");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw AssetError(file.string() + ": no such file");
    std::shared_ptr<Asset> asset = loader(file);
    asset->path_ = path;
    std::lock_guard lock(state().mutex);
    auto [it, inserted] = state().cache.emplace(std::make_pair(type, path), asset);
    return it->second;
}

void Assets::clear_cache() {
    std::lock_guard lock(state().mutex);
    state().cache.clear();
}

}  // namespace platform
