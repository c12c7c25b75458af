#pragma once

class WorkingItemRecord;

// Empties a killed writer's working folder only as far as its record proves the contents ours,
// for the sweep of leftovers (PartialFiles): a person may have put their own files into a
// leftover folder, and those stay, with the folders that hold them.
// - An extraction folder: the members of the archive the record names, as long as that archive
//   is still there unchanged (device, inode, size and modification time) and its directory can
//   be read within bounds; a member's file goes only when it is a plain file of this user, with
//   no other link, no larger than the member. The folders the archive names, and those that
//   lead to its members, go once empty.
// - A compression's scratch folder: the archive under the name the record gives and the zip
//   tool's scratch files, plain files of this user with no other link.
// - Anything else (an older record that names no contents): nothing inside is removed.
// Workers only: reads the archive's directory.
class ProvenFolderContents
{
public:
    // folderFd: the working folder, opened without following links. Returns whether the
    // folder is empty now, so that it may go too.
    static bool removeFrom(int folderFd, const WorkingItemRecord &record);
};
