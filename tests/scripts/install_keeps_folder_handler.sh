#!/usr/bin/env bash
# scripts/install on a desktop where nobody chose a folder handler: the file manager that opened
# folders before still opens them after, although the installed entry offers to open folders too.
# Everything the script writes goes to a private home; its Nautilus extension to a private folder.
# Arguments: the source folder and the build folder whose program is installed.
set -euo pipefail
source_dir=$1
build_dir=$2
for tool in xdg-mime update-desktop-database; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap '[[ -n "${KEEP:-}" ]] || rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_DIRS="$work/system/share" XDG_CURRENT_DESKTOP=X-Generic
mkdir -p "$HOME" "$XDG_DATA_DIRS/applications" "$work/pkgconfig"
cat >"$XDG_DATA_DIRS/applications/org.example.Files.desktop" <<'ENTRY'
[Desktop Entry]
Type=Application
Name=Files
Exec=/usr/bin/true %U
MimeType=inode/directory;
ENTRY
update-desktop-database "$XDG_DATA_DIRS/applications"
before=$(xdg-mime query default inode/directory)
if [[ "$before" != "org.example.Files.desktop" ]]; then
  echo "the stand-in desktop has no folder handler: $before"
  exit 1
fi

cat >"$work/pkgconfig/libnautilus-extension-4.pc" <<PC
extensiondir=$work/nautilus
Name: libnautilus-extension-4
Description: stand-in
Version: 44
PC
PKG_CONFIG_PATH="$work/pkgconfig" RUN_BUILD_DIR="$build_dir" "$source_dir/scripts/install" >"$work/install.log"

after=$(xdg-mime query default inode/directory)
if [[ "$after" != "$before" ]]; then
  echo "folders now open with $after instead of $before"
  cat "$work/install.log"
  exit 1
fi
scheme=$(xdg-mime query default x-scheme-handler/vellumarch)
if [[ "$scheme" != "com.vellumarch.Vellumarch.desktop" ]]; then
  echo "vellumarch:// links open with '$scheme'"
  exit 1
fi
echo "folders still open with $after"
