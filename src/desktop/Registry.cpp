#include "desktop/Registry.h"

#include "desktop/LockedFile.h"
#include "platform/AnsiCodec.h"
#include "platform/Host.h"

#include <QList>

#include <algorithm>
#include <cctype>
#include <utility>

namespace desktop {

namespace {

constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;

const QByteArray Header = QByteArrayLiteral("REGEDIT4");
const QByteArray LineEnd = QByteArrayLiteral("\r\n");

// Names compare as the Windows registry compares them: without regard to letter case. Most
// names are ASCII, which folds without decoding.
QByteArray folded(const QByteArray& ansiName)
{
    const bool ascii = std::all_of(ansiName.begin(), ansiName.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? ansiName.toLower() : platform::ansiToText(ansiName).toCaseFolded().toUtf8();
}

// Whether a key name fits the registry's limit of characters; a name of no more bytes than
// that fits whatever its characters.
bool fitsNameLength(const QByteArray& name)
{
    return name.size() <= RegistryTree::MaxKeyNameLength ||
           platform::ansiToText(name).size() <= RegistryTree::MaxKeyNameLength;
}

QByteArray hiveName(HKEY key)
{
    switch (key) {
    case HKEY_CLASSES_ROOT:
        return QByteArrayLiteral("HKEY_CLASSES_ROOT");
    case HKEY_LOCAL_MACHINE:
        return QByteArrayLiteral("HKEY_LOCAL_MACHINE");
    default:
        return {};
    }
}

QByteArray hivePart(const QByteArray& path)
{
    const qsizetype end = path.indexOf('\\');
    return end < 0 ? path : path.left(end);
}

bool knownHive(const QByteArray& name)
{
    return name == hiveName(HKEY_CLASSES_ROOT) || name == hiveName(HKEY_LOCAL_MACHINE);
}

bool isHive(const QByteArray& path)
{
    return !path.contains('\\');
}

// The names along a path, its hive first; nothing when the path names no possible key (an
// unknown hive, an empty or too long name, too many levels). A hive alone is a path.
std::optional<QByteArrayList> keyNames(const QByteArray& path)
{
    if (!knownHive(hivePart(path)) || path.count('\\') > RegistryTree::MaxKeyDepth)
        return std::nullopt;
    QByteArrayList names = path.split('\\');
    for (qsizetype i = 1; i < names.size(); ++i) {
        if (names[i].isEmpty() || !fitsNameLength(names[i]))
            return std::nullopt;
    }
    return names;
}

// --- Reading REGEDIT4 ---------------------------------------------------------------------

// A quoted string at the start of `text` with regedit's escapes (\\ and \"): the bytes inside
// and the length consumed, or nothing when the closing quote is missing.
std::optional<std::pair<QByteArray, qsizetype>> parseQuoted(const QByteArray& text)
{
    if (!text.startsWith('"'))
        return std::nullopt;
    QByteArray out;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            return std::make_pair(out, i + 1);
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"'))
            ++i;
        out += text[i];
    }
    return std::nullopt;
}

std::optional<QByteArray> parseHexBytes(const QByteArray& list)
{
    QByteArray out;
    const QByteArray trimmed = list.trimmed();
    if (trimmed.isEmpty())
        return out;
    for (const QByteArray& item : trimmed.split(',')) {
        bool ok = false;
        const QByteArray digits = item.trimmed();
        const uint byte = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 2)
            return std::nullopt;
        out += static_cast<char>(byte);
    }
    return out;
}

// The data after "=": "text", hex:…, hex(n):… or dword:….
std::optional<RegistryTree::Value> parseData(const QByteArray& text)
{
    RegistryTree::Value value;
    if (text.startsWith('"')) {
        const auto quoted = parseQuoted(text);
        if (!quoted || !text.mid(quoted->second).trimmed().isEmpty())
            return std::nullopt;
        value.type = REG_SZ;
        value.data = quoted->first + '\0';
        return value;
    }
    if (text.startsWith("dword:")) {
        bool ok = false;
        const QByteArray digits = text.mid(6).trimmed();
        const uint number = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 8)
            return std::nullopt;
        value.type = REG_DWORD;
        for (int shift = 0; shift < 32; shift += 8)
            value.data += static_cast<char>((number >> shift) & 0xFF);
        return value;
    }
    if (!text.startsWith("hex"))
        return std::nullopt;
    const qsizetype colon = text.indexOf(':');
    if (colon < 0)
        return std::nullopt;
    const QByteArray kind = text.left(colon);
    value.type = REG_BINARY;
    if (kind != "hex") {
        bool ok = false;
        if (!kind.startsWith("hex(") || !kind.endsWith(')'))
            return std::nullopt;
        value.type = kind.mid(4, kind.size() - 5).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
    }
    const std::optional<QByteArray> bytes = parseHexBytes(text.mid(colon + 1));
    if (!bytes)
        return std::nullopt;
    value.data = *bytes;
    return value;
}

std::optional<RegistryTree::Value> parseValueLine(const QByteArray& line)
{
    QByteArray name;
    qsizetype rest = 0;
    if (line.startsWith('@')) {
        rest = 1;
    } else {
        const auto quoted = parseQuoted(line);
        if (!quoted || quoted->first.isEmpty())
            return std::nullopt;
        name = quoted->first;
        rest = quoted->second;
    }
    if (rest >= line.size() || line[rest] != '=')
        return std::nullopt;
    std::optional<RegistryTree::Value> value = parseData(line.mid(rest + 1).trimmed());
    if (value)
        value->name = name;
    return value;
}

bool isHexListText(const QByteArray& text)
{
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ',' && c != ' ' && c != '\\')
            return false;
    }
    return true;
}

// The file's logical lines: a hex list may go on over lines ending in a backslash. A line that
// cannot be part of a hex list ends one (a file cut short after the backslash).
QList<QByteArray> logicalLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    bool continues = false;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const bool joined = continues && isHexListText(line.trimmed());
        const bool nextContinues = (joined || line.contains("=hex")) && line.endsWith('\\');
        if (nextContinues)
            line.chop(1);
        if (joined)
            lines.last() += line.trimmed();
        else
            lines.append(line);
        continues = nextContinues;
    }
    return lines;
}

// --- Writing REGEDIT4 ---------------------------------------------------------------------

QByteArray quoted(const QByteArray& bytes)
{
    QByteArray out = "\"";
    for (const char c : bytes) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// A string that regedit writes as "text": one terminating NUL, no other NUL, no line break.
bool writtenAsText(const RegistryTree::Value& value)
{
    const QByteArray& data = value.data;
    return value.type == REG_SZ && data.endsWith('\0') && data.count('\0') == 1 &&
           !data.contains('\n') && !data.contains('\r');
}

QByteArray dataText(const RegistryTree::Value& value)
{
    if (writtenAsText(value))
        return quoted(value.data.chopped(1));
    QByteArray out = value.type == REG_BINARY ? QByteArrayLiteral("hex:")
                                              : "hex(" + QByteArray::number(value.type, 16) + "):";
    QList<QByteArray> bytes;
    for (const char c : value.data)
        bytes.append(QByteArray(1, c).toHex());
    return out + bytes.join(',');
}

} // namespace

// --- The tree -----------------------------------------------------------------------------

namespace {

void appendValues(const RegistryTree::Key& key, QByteArray& text)
{
    for (const auto& [foldedName, value] : key.values) {
        text += value.name.isEmpty() ? QByteArrayLiteral("@") : quoted(value.name);
        text += '=' + dataText(value) + LineEnd;
    }
}

// Appends the key, when it has to be written, and its sub-keys; `path` is the key's full path.
void appendKey(const RegistryTree::Key& key, QByteArray& path, QByteArray& text)
{
    if (!key.values.empty() || key.subKeys.empty()) {
        text += LineEnd + '[' + path + ']' + LineEnd;
        appendValues(key, text);
    }
    for (const auto& [foldedName, subKey] : key.subKeys) {
        const qsizetype length = path.size();
        path += '\\' + subKey.name;
        appendKey(subKey, path, text);
        path.truncate(length);
    }
}

// The key at the path below the root, const or not; nothing when there is none.
template <typename KeyType> KeyType* findIn(KeyType& root, const QByteArray& path)
{
    const std::optional<QByteArrayList> names = keyNames(path);
    if (!names)
        return nullptr;
    KeyType* key = &root;
    for (const QByteArray& name : *names) {
        const auto found = key->subKeys.find(folded(name));
        if (found == key->subKeys.end())
            return nullptr;
        key = &found->second;
    }
    return key;
}

} // namespace

RegistryTree::RegistryTree()
{
    for (const HKEY hive : {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE})
        m_root.subKeys[folded(hiveName(hive))].name = hiveName(hive);
}

bool RegistryTree::isStoreText(const QByteArray& text)
{
    return text.isEmpty() || text.startsWith(Header);
}

bool RegistryTree::isKeyPath(const QByteArray& path)
{
    return !isHive(path) && keyNames(path).has_value();
}

RegistryTree RegistryTree::parse(const QByteArray& text)
{
    RegistryTree tree;
    Key* current = nullptr;
    for (const QByteArray& raw : logicalLines(text)) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            const QByteArray path = line.mid(1, line.lastIndexOf(']') - 1);
            current = line.endsWith(']') && isKeyPath(path) ? &tree.create(path) : nullptr;
        } else if (current) {
            if (std::optional<Value> value = parseValueLine(line))
                current->values[folded(value->name)] = *value;
        }
    }
    return tree;
}

QByteArray RegistryTree::toText() const
{
    QByteArray text = Header + LineEnd;
    for (const auto& [foldedHive, hive] : m_root.subKeys) {
        for (const auto& [foldedName, key] : hive.subKeys) {
            QByteArray path = hive.name + '\\' + key.name;
            appendKey(key, path, text);
        }
    }
    return text;
}

const RegistryTree::Key* RegistryTree::find(const QByteArray& path) const
{
    return findIn(m_root, path);
}

RegistryTree::Key& RegistryTree::create(const QByteArray& path)
{
    Key* key = &m_root;
    const QByteArrayList names = keyNames(path).value();
    for (const QByteArray& name : names) {
        key = &key->subKeys[folded(name)];
        if (key->name.isEmpty())
            key->name = name;
    }
    return *key;
}

bool RegistryTree::hasSubKeys(const QByteArray& path) const
{
    const Key* key = find(path);
    return key && !key->subKeys.empty();
}

void RegistryTree::remove(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('\\');
    if (Key* parent = slash > 0 ? findIn(m_root, path.left(slash)) : nullptr)
        parent->subKeys.erase(folded(path.mid(slash + 1)));
}

// --- The calls ----------------------------------------------------------------------------

Registry::Registry(QString storePath) : m_storePath(std::move(storePath)) {}

QByteArray Registry::resolve(HKEY key, const QByteArray& subKey) const
{
    QByteArray base = hiveName(key);
    if (base.isEmpty()) {
        const auto open = m_openKeys.find(key);
        if (open == m_openKeys.end())
            return {};
        base = open->second;
    }
    if (subKey.isEmpty())
        return base;
    const QByteArray path = base + '\\' + subKey;
    return RegistryTree::isKeyPath(path) ? path : QByteArray();
}

Registry::~Registry() = default;
Registry::Registry(Registry&&) noexcept = default;

QString Registry::lockPath() const
{
    return m_storePath + QStringLiteral(".lock");
}

void Registry::beginBatch()
{
    if (m_storePath.isEmpty() || m_batchFile)
        return;
    m_batchFile = std::make_unique<LockedFile>(m_storePath, lockPath());
    const std::optional<QByteArray>& text = m_batchFile->contents();
    if (text && RegistryTree::isStoreText(*text))
        m_batchTree = RegistryTree::parse(*text);
}

void Registry::endBatch()
{
    if (m_batchFile && m_batchTree && m_batchChanged)
        m_batchFile->replace(m_batchTree->toText());
    m_batchFile.reset();
    m_batchTree.reset();
    m_batchChanged = false;
}

const RegistryTree* Registry::current(std::optional<RegistryTree>& scratch) const
{
    if (m_batchFile)
        return m_batchTree ? &*m_batchTree : nullptr;
    if (m_storePath.isEmpty())
        return nullptr;
    const std::optional<QByteArray> text = readSmallFile(m_storePath);
    if (!text || !RegistryTree::isStoreText(*text))
        return nullptr;
    scratch = RegistryTree::parse(*text);
    return &*scratch;
}

long Registry::update(const std::function<long(RegistryTree&)>& change)
{
    if (m_batchFile) {
        if (!m_batchTree)
            return ERROR_WRITE_FAULT;
        const long result = change(*m_batchTree);
        m_batchChanged = m_batchChanged || result == ERROR_SUCCESS;
        return result;
    }
    if (m_storePath.isEmpty())
        return ERROR_WRITE_FAULT;
    long result = ERROR_WRITE_FAULT;
    const bool written = changeFileLocked(m_storePath, lockPath(),
                                          [&](const QByteArray& text) -> std::optional<QByteArray> {
                                              if (!RegistryTree::isStoreText(text))
                                                  return std::nullopt;
                                              RegistryTree tree = RegistryTree::parse(text);
                                              result = change(tree);
                                              if (result != ERROR_SUCCESS)
                                                  return std::nullopt;
                                              return tree.toText();
                                          });
    return written ? result : ERROR_WRITE_FAULT;
}

long Registry::RegQueryValueA(HKEY key, const QByteArray& subKey, QByteArray& value,
                              std::int32_t& size)
{
    const QByteArray path = resolve(key, subKey);
    std::optional<RegistryTree> scratch;
    const RegistryTree* tree = current(scratch);
    if (path.isEmpty() || !tree)
        return path.isEmpty() ? ERROR_INVALID_HANDLE : ERROR_FILE_NOT_FOUND;
    const RegistryTree::Key* found = tree->find(path);
    if (!found)
        return ERROR_FILE_NOT_FOUND;
    const auto defaultValue = found->values.find(QByteArray());
    const QByteArray data =
        defaultValue == found->values.end() ? QByteArray(1, '\0') : defaultValue->second.data;
    const bool fits = data.size() <= size;
    size = static_cast<std::int32_t>(data.size());
    if (!fits)
        return ERROR_MORE_DATA;
    value.replace(0, data.size(), data);
    return ERROR_SUCCESS;
}

long Registry::RegCreateKeyA(HKEY key, const QByteArray& subKey, HKEY& result)
{
    const QByteArray path = resolve(key, subKey);
    if (path.isEmpty())
        return ERROR_INVALID_PARAMETER;
    const long status = update([&](RegistryTree& tree) {
        if (!tree.find(path))
            tree.create(path);
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS)
        return status;
    result = m_nextHandle;
    m_nextHandle += 4;
    m_openKeys[result] = path;
    return ERROR_SUCCESS;
}

long Registry::RegOpenKeyA(HKEY key, const QByteArray& subKey, HKEY& result)
{
    const QByteArray path = resolve(key, subKey);
    if (path.isEmpty())
        return ERROR_INVALID_PARAMETER;
    std::optional<RegistryTree> scratch;
    const RegistryTree* tree = current(scratch);
    if (!tree || !tree->find(path))
        return ERROR_FILE_NOT_FOUND;
    result = m_nextHandle;
    m_nextHandle += 4;
    m_openKeys[result] = path;
    return ERROR_SUCCESS;
}

long Registry::RegSetValueA(HKEY key, const QByteArray& subKey, std::uint32_t type,
                            const QByteArray& data)
{
    const QByteArray path = resolve(key, subKey);
    if (path.isEmpty() || type != REG_SZ || isHive(path))
        return ERROR_INVALID_PARAMETER;
    // The string ends at its first NUL, which is stored with it.
    const QByteArray text = data.left(data.indexOf('\0') < 0 ? data.size() : data.indexOf('\0'));
    return update([&](RegistryTree& tree) {
        tree.create(path).values[QByteArray()] = {QByteArray(), REG_SZ, text + '\0'};
        return ERROR_SUCCESS;
    });
}

long Registry::RegSetValueExA(HKEY key, const QByteArray& valueName, std::uint32_t type,
                              const QByteArray& data)
{
    const QByteArray path = resolve(key, QByteArray());
    if (path.isEmpty() || isHive(path))
        return ERROR_INVALID_HANDLE;
    return update([&](RegistryTree& tree) {
        if (!tree.find(path))
            return ERROR_KEY_DELETED; // another editor deleted it since it was opened
        tree.create(path).values[folded(valueName)] = {valueName, type, data};
        return ERROR_SUCCESS;
    });
}

long Registry::RegDeleteKeyA(HKEY key, const QByteArray& subKey)
{
    const QByteArray path = resolve(key, subKey);
    if (subKey.isEmpty() || path.isEmpty())
        return ERROR_INVALID_PARAMETER;
    return update([&](RegistryTree& tree) {
        if (!tree.find(path))
            return ERROR_FILE_NOT_FOUND;
        if (tree.hasSubKeys(path))
            return ERROR_ACCESS_DENIED;
        tree.remove(path);
        return ERROR_SUCCESS;
    });
}

long Registry::RegCloseKey(HKEY key)
{
    return m_openKeys.erase(key) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

Registry userRegistry()
{
    const QString home = platform::host().dataHome();
    return Registry(home.isEmpty() ? QString() : home + QStringLiteral("/quillpad/registry.reg"));
}

} // namespace desktop
