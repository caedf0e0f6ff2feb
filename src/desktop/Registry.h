#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// A registry of our own with the calls and the meaning of the Windows registry functions the
// editor uses. Linux has no registry: the keys live in one REGEDIT4 text file (both hives in
// it), which every change reads, changes and replaces whole under a lock, so editors running
// at the same time keep each other's writes. Key and value names and string data are bytes in
// the ANSI code page, as the "A" functions take them; key names compare without regard to case.
namespace desktop {

using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

// Value types.
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_EXPAND_SZ = 2;

// Results of the calls.
inline constexpr long ERROR_SUCCESS = 0;
inline constexpr long ERROR_FILE_NOT_FOUND = 2;
inline constexpr long ERROR_ACCESS_DENIED = 5;
inline constexpr long ERROR_INVALID_HANDLE = 6;
inline constexpr long ERROR_WRITE_FAULT = 29;
inline constexpr long ERROR_INVALID_PARAMETER = 87;
inline constexpr long ERROR_MORE_DATA = 234;
inline constexpr long ERROR_KEY_DELETED = 1018;

// The store file's contents: a tree of keys under the two hives, each key with its values.
// Every key's parents exist as keys of their own. As in the Windows registry, a key name holds
// at most `MaxKeyNameLength` characters and a key lies at most `MaxKeyDepth` levels below its
// hive, so that no store, however hostile, makes a tree larger than its own text.
class RegistryTree {
public:
    static constexpr int MaxKeyNameLength = 255;
    static constexpr int MaxKeyDepth = 512;

    struct Value {
        QByteArray name; // empty for the default value
        std::uint32_t type = REG_SZ;
        QByteArray data;
    };
    struct Key {
        QByteArray name;                    // as first written
        std::map<QByteArray, Value> values; // by folded name
        std::map<QByteArray, Key> subKeys;  // by folded name
    };

    RegistryTree();

    // Whether a store file's bytes are a store at all: empty, or a REGEDIT4 file. Any other
    // file is not ours, and the registry neither reads nor replaces it.
    static bool isStoreText(const QByteArray& text);
    // Whether the full path ("HKEY_CLASSES_ROOT\txtfile") names a key below a known hive, with
    // names neither empty nor too long, and not too deep.
    static bool isKeyPath(const QByteArray& path);

    // Reads a REGEDIT4 file; lines that do not parse are passed over, so a damaged file gives
    // what can still be read of it. Time and memory grow with the text's length.
    static RegistryTree parse(const QByteArray& text);
    // The REGEDIT4 text: each key that has values or no sub-keys, under its full path (its
    // parents come with it when the text is read), so that the text grows with the tree.
    QByteArray toText() const;

    // A key or a hive; the path need not be valid.
    const Key* find(const QByteArray& path) const;
    // Creates the key of a valid path and its missing parents; returns the key.
    Key& create(const QByteArray& path);
    bool hasSubKeys(const QByteArray& path) const;
    void remove(const QByteArray& path);

private:
    Key m_root; // the hives are its sub-keys
};

class LockedFile;

class Registry {
public:
    // `storePath` is the REGEDIT4 file; with an empty path every call fails.
    explicit Registry(QString storePath);
    ~Registry();
    Registry(Registry&&) noexcept;
    Registry& operator=(Registry&&) = delete;

    // From beginBatch() to endBatch() the store stays locked, and the calls in between read and
    // change one copy of it, which endBatch() writes once: a procedure of many calls replaces
    // the file once instead of once a call, and no other editor's change comes between them.
    void beginBatch();
    void endBatch();

    // Reads the default value of the sub-key. On entry `size` is the room in `value`; on return
    // it is the value's length with its terminating NUL, and `value` holds the data when they
    // fit (ERROR_MORE_DATA when they do not). A key without a default value reads as "".
    long RegQueryValueA(HKEY key, const QByteArray& subKey, QByteArray& value, std::int32_t& size);
    // Opens the sub-key, creating it and its missing parents.
    long RegCreateKeyA(HKEY key, const QByteArray& subKey, HKEY& result);
    // Opens an existing sub-key; creates nothing.
    long RegOpenKeyA(HKEY key, const QByteArray& subKey, HKEY& result);
    // Sets the default value of the sub-key (created when missing) to the string as REG_SZ,
    // stored with its terminating NUL. Takes no other type.
    long RegSetValueA(HKEY key, const QByteArray& subKey, std::uint32_t type,
                      const QByteArray& data);
    // Sets a value of the open key itself; an empty name is its default value. The data are
    // stored as given (a string's terminating NUL included by the caller).
    long RegSetValueExA(HKEY key, const QByteArray& valueName, std::uint32_t type,
                        const QByteArray& data);
    // Deletes a sub-key that has no sub-keys of its own.
    long RegDeleteKeyA(HKEY key, const QByteArray& subKey);
    long RegCloseKey(HKEY key);

private:
    // The full path of a sub-key of an open key or hive; empty for an unknown handle.
    QByteArray resolve(HKEY key, const QByteArray& subKey) const;
    QString lockPath() const;
    // The tree the calls read: the batch's, or the store read afresh into `scratch`; nothing when
    // the store cannot be read or is not a store.
    const RegistryTree* current(std::optional<RegistryTree>& scratch) const;
    // Applies `change` to the store under its lock; `change` returns a result code, changes the
    // tree only when it returns ERROR_SUCCESS, and only then is the store written. A file that
    // is not a store is never written.
    long update(const std::function<long(RegistryTree&)>& change);

    QString m_storePath;
    std::map<HKEY, QByteArray> m_openKeys;
    HKEY m_nextHandle = 0x100;
    std::unique_ptr<LockedFile> m_batchFile;
    std::optional<RegistryTree> m_batchTree; // nothing when the store is unreadable or not ours
    bool m_batchChanged = false;
};

// A batch of calls for the lifetime of the object.
class RegistryBatch {
public:
    explicit RegistryBatch(Registry& registry) : m_registry(registry) { registry.beginBatch(); }
    ~RegistryBatch() { m_registry.endBatch(); }
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

private:
    Registry& m_registry;
};

// The registry of the running editor, kept under the desktop's data folder.
Registry userRegistry();

} // namespace desktop
