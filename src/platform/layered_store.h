#pragma once
// The settings store a run reads through: project settings files over the
// user's own store, and, for a run that must write nothing, the writes kept
// in memory above the user's store instead of reaching it. The add-in sees
// one store whatever the layers; each layer is a SettingsStore of its own, so
// the user's store may be a file or the registry alike.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/profile_file.h"
#include "platform/services.h"

namespace platform {

// A settings file of the same keys as the user's store (values escaped the
// same way), read once; it answers for every application and cannot be written.
// It never answers for the keys `leftToTheUser` names (of any section),
// whatever the file holds, however often: those are the user's store's own.
class ProfileSettingsLayer : public SettingsStore {
public:
    explicit ProfileSettingsLayer(ProfileFile file, std::vector<std::string> leftToTheUser = {})
        : m_file(std::move(file)), m_leftToTheUser(std::move(leftToTheUser)) {}
    std::optional<std::string> Get(std::string_view app, std::string_view section,
                                   std::string_view key) override;
    void Save(std::string_view app, std::string_view section, std::string_view key,
              std::string_view value) override;
    void DeleteKey(std::string_view app, std::string_view section, std::string_view key) override;
    void DeleteSection(std::string_view app, std::string_view section) override;

private:
    ProfileFile m_file;
    std::vector<std::string> m_leftToTheUser;
};

class LayeredSettingsStore : public SettingsStore {
public:
    // `user`: the user's own store, where writes go; `userName` names it in SourceOf.
    LayeredSettingsStore(SettingsStore& user, std::string userName)
        : m_user(user), m_userName(std::move(userName)) {}

    // A layer that wins over the user's store (and over the layers added before it).
    void AddLayer(std::unique_ptr<SettingsStore> layer, std::string name);
    // From now on writes stay in memory: later reads see them, the user's store never does.
    void KeepWritesInMemory() { m_inMemory = true; }

    std::optional<std::string> Get(std::string_view app, std::string_view section,
                                   std::string_view key) override;
    void Save(std::string_view app, std::string_view section, std::string_view key,
              std::string_view value) override;
    void DeleteKey(std::string_view app, std::string_view section, std::string_view key) override;
    void DeleteSection(std::string_view app, std::string_view section) override;

    // The name of the layer that gives the key its value, or nullopt when none has it (the default).
    std::optional<std::string> SourceOf(std::string_view app, std::string_view section, std::string_view key);

private:
    struct Layer {
        std::unique_ptr<SettingsStore> store;
        std::string name;
    };
    // The user's store as the run sees it: its writes in memory over it.
    std::optional<std::string> UserGet(std::string_view app, std::string_view section, std::string_view key);
    static std::string Upper(std::string_view text);
    static std::string SectionKey(std::string_view app, std::string_view section);

    SettingsStore& m_user;
    std::string m_userName;
    std::vector<Layer> m_layers; // the last added wins
    bool m_inMemory = false;
    // Writes kept in memory: by section, key to value (nullopt: deleted); sections deleted as a whole.
    std::map<std::string, std::map<std::string, std::optional<std::string>>> m_written;
    std::set<std::string> m_deletedSections;
};

} // namespace platform
