/*
 * Provides the game services from local files, or as a device that is offline, chosen by an
 * environment setting. With the local account, openSnapshot() reads or creates the file and keeps
 * a snapshot in memory under an id; the caller then passes that id to snapshot(), edits the text
 * and calls save() to write it back. Listeners are called through deliverLater(), which needs a
 * running engine, so callers get their answer after the call and not within it.
 */
#include "engine/services/gameservices.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <system_error>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/timers.h"

namespace engine::services {

// A variable set to nothing counts as unset and gives builtIn. The value is copied out of the
// environment's own storage.
std::string setting(const char* name, const std::string& builtIn) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : builtIn;
}

void deliverLater(std::function<void()> fn) {
    if (!fn) return;
    if (!Engine::exists()) {
        log("services: no engine is running, an answer is dropped");
        return;
    }
    // A zero-delay timer hands fn to the engine's timers, so whatever fn captures must own its
    // data: the caller's locals are gone by then.
    Engine::get().timers().after(0, [fn = std::move(fn)](const TimerEvent&) { fn(); });
}

namespace {

// The name becomes part of a file name, so separators and dots are refused: "slot_1" passes,
// "../a" and "a.b" do not. The length limit is 1 to 100 bytes.
bool validSnapshotName(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void answer(const GameServicesListener& listener, bool isError, const std::string& message = "") {
    if (!listener) return;
    deliverLater([listener, isError, message] { listener({isError, message}); });
}

// ---- the local account

class LocalAccount;

class LocalSnapshot : public Snapshot {
public:
    LocalSnapshot(std::filesystem::path file, std::string text)
        : file_(std::move(file)), text_(std::move(text)) {}
    std::string contents() const override { return text_; }
    // Changes memory only; the file keeps its old text until save().
    void setContents(const std::string& text) override { text_ = text; }
    void save(const std::string& description, GameServicesListener listener) override {
        // The description is the account's business; the file keeps only the contents.
        (void)description;
        const bool ok = files::writeTextAtomic(file_, text_);
        if (!ok) log("services: a snapshot could not be saved in " + file_.parent_path().string());
        answer(listener, !ok, ok ? "" : "the snapshot could not be written");
    }

private:
    std::filesystem::path file_;
    std::string text_;
};

class LocalAccount : public GameServicesClient {
public:
    explicit LocalAccount(std::filesystem::path folder) : folder_(std::move(folder)) {}

    void init(GameServicesListener listener) override { answer(listener, false); }
    void login(bool, GameServicesListener listener) override { answer(listener, false); }

    void openSnapshot(const std::string& name, bool create, SnapshotOpenListener listener) override {
        SnapshotOpenEvent e;
        e.name = name;
        // The file work is done here, before the answer is queued, so the id already resolves in
        // snapshot() when the listener runs. On failure snapshotId is left unset.
        e.isError = !open(name, create);
        if (!e.isError) e.snapshotId = "local:" + name;
        if (listener) deliverLater([listener, e] { listener(e); });
    }

    std::shared_ptr<Snapshot> snapshot(const std::string& snapshotId) override {
        auto it = open_.find(snapshotId);
        return it == open_.end() ? nullptr : it->second;
    }

private:
    bool open(const std::string& name, bool create) {
        if (!validSnapshotName(name)) {
            log("services: a snapshot name was refused");
            return false;
        }
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        const std::filesystem::path file = folder_ / (name + ".snapshot");
        std::optional<std::string> text = files::readText(file);
        if (!text) {
            // A file that exists but could not be read is reported as a failure even with create
            // set; going on would replace its contents with an empty text.
            if (!create || std::filesystem::exists(file, ec)) return false;
            if (!files::writeTextAtomic(file, "")) return false;
            text = "";
        }
        // Opening a name again puts a new object, read afresh from the file, under the same id. A
        // snapshot handed out earlier stays valid through its shared_ptr but keeps its own text.
        open_["local:" + name] = std::make_shared<LocalSnapshot>(file, *text);
        return true;
    }

    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<LocalSnapshot>> open_;
};

// ---- the offline device

class Offline : public GameServicesClient {
public:
    void init(GameServicesListener listener) override { answer(listener, true, "offline"); }
    void login(bool, GameServicesListener listener) override { answer(listener, true, "offline"); }
    void openSnapshot(const std::string& name, bool, SnapshotOpenListener listener) override {
        SnapshotOpenEvent e;
        e.isError = true;
        e.name = name;
        if (listener) deliverLater([listener, e] { listener(e); });
    }
    std::shared_ptr<Snapshot> snapshot(const std::string&) override { return nullptr; }
};

}  // namespace

GameServicesRef newLocalAccountClient(std::filesystem::path folder) {
    return std::make_shared<LocalAccount>(std::move(folder));
}

GameServicesRef newOfflineGameServicesClient() { return std::make_shared<Offline>(); }

std::filesystem::path localAccountFolder() {
    std::filesystem::path docs = files::documentsDir();
    // With a trailing separator filename() is empty, and the suffix would make a folder inside the
    // documents. "/a/docs/" is cut to "/a/docs" first, so both spellings give "/a/docs-cloud",
    // beside the documents folder.
    if (docs.filename().empty()) docs = docs.parent_path();  // a trailing separator
    return docs.parent_path() / (docs.filename().string() + "-cloud");
}

// Returns nullptr for "none", so callers must check the result.
GameServicesRef gameServicesFromSettings() {
    const std::string kind = setting("ZINNOA_GAME_SERVICES", "local");
    if (kind == "none") return nullptr;
    if (kind == "offline") return newOfflineGameServicesClient();
    if (kind != "local") log("services: ZINNOA_GAME_SERVICES is not local, offline or none; local is used");
    return newLocalAccountClient(localAccountFolder());
}

}  // namespace engine::services
