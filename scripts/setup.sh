#!/usr/bin/env bash
# Installs, with apt-get, the Debian 12 packages that building and testing need and that this
# machine lacks. Extra package names given as arguments are installed too (the benchmarks use this).
set -euo pipefail

# qt6-translations-l10n gives the desktop program Qt's own dialogs in Japanese; scdoc writes the
# manual pages; desktop-file-utils, appstream and bash-completion are what the tests of the
# desktop entry, the AppStream description and the shell completion run; clang-format is what
# scripts/check-format.sh checks the sources with.
packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev qt6-translations-l10n fonts-dejavu-core scdoc desktop-file-utils appstream
          bash-completion clang-format "$@")
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
