#include "collection/collectionnames.h"

#include "platform/paths.h"

bool IsPathName(QByteArrayView name) {
    return name.startsWith('/');
}

QByteArray PathInCollection(const QByteArray& mainFolder, const QByteArray& name) {
    return IsPathName(name) ? name : JoinPath(mainFolder, name);
}

FileLocation LocationInCollection(const QByteArray& mainFolder, const QByteArray& name) {
    if (!IsPathName(name))
        return {mainFolder, name};
    const QByteArrayView folder = FolderPart(name);
    return {PlainFolder(folder.toByteArray()), FilePart(name).toByteArray()};
}

QByteArrayView FolderPart(QByteArrayView name) {
    const qsizetype slash = name.lastIndexOf('/');
    return slash < 0 ? QByteArrayView() : name.first(slash + 1);
}

QByteArrayView FilePart(QByteArrayView name) {
    return name.sliced(name.lastIndexOf('/') + 1);
}

QByteArray PlainFolder(QByteArray folder) {
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

bool IsWithin(QByteArrayView path, QByteArrayView folder) {
    if (folder == "/")
        return path.startsWith('/');
    return path.startsWith(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

QByteArray ShownPlace(QByteArrayView name, const CollectionPlaces& places) {
    const QByteArray path = IsPathName(name) || places.mainFolder.isEmpty()
                                ? name.toByteArray()
                                : JoinPath(places.mainFolder, name.toByteArray());
    // The innermost folder that holds it: one further folder may lie in another.
    std::size_t holder = places.roots.size();
    for (std::size_t i = 0; i < places.roots.size(); ++i)
        if (IsWithin(path, places.roots[i]) && path.size() > places.roots[i].size() &&
            (holder == places.roots.size() || places.roots[i].size() > places.roots[holder].size()))
            holder = i;
    if (holder == places.roots.size())
        return name.toByteArray();
    const QByteArray& root = places.roots[holder];
    const QByteArrayView inside = QByteArrayView(path).sliced(root == "/" ? 1 : root.size() + 1);
    if (holder == 0)
        return inside.toByteArray();
    const QByteArray own = root == "/" ? QByteArray() : FilePart(root).toByteArray() + '/';
    return own + inside.toByteArray();
}
