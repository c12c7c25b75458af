#!/usr/bin/env bash
# The program's desktop entry is valid, and every text a launcher or menu shows of it has a
# Japanese form beside the English one (the brand name aside).
# Argument: the source folder.
set -euo pipefail
entry=$1/resources/desktop/com.vellumarch.Vellumarch.desktop
if ! command -v desktop-file-validate >/dev/null; then
  echo "desktop-file-validate is not installed (scripts/install-deps installs it)"
  exit 77
fi
desktop-file-validate "$entry"
status=0
for key in GenericName Comment Keywords; do
  if grep -q "^$key=" "$entry" && ! grep -q "^$key\[ja\]=." "$entry"; then
    echo "$entry has $key but no $key[ja]"
    status=1
  fi
done
exit $status
