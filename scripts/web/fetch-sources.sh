#!/usr/bin/env bash
# Unpacks Debian's source packages of the libraries the web build needs into $1 (one folder
# each, named after the package). A private APT configuration with deb-src lines is used, so
# the machine's own APT setup is left as it is. Already unpacked sources are kept.
set -euo pipefail

dest=$1
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
apt_dir=$dest/.apt

# The packages and, where the newest is not on the mirror, the version to take.
sources=(libpng1.6=1.6.39-2+deb12u5 libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype zlib=1:1.2.13.dfsg-1 sqlite3 tinyxml2 nlohmann-json3)

missing=()
for s in "${sources[@]}"; do
  [[ -f $dest/${s%%=*}/.unpacked ]] || missing+=("$s")
done
((${#missing[@]} == 0)) && exit 0

mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
cat >"$apt_dir/sources.list" <<'LIST'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
LIST
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
if [[ ! -f $apt_dir/lists/.updated ]]; then
  apt-get "${apt_opts[@]}" update -qq
  touch "$apt_dir/lists/.updated"
fi

for s in "${missing[@]}"; do
  name=${s%%=*}
  work=$dest/.fetch-$name
  rm -rf "$work" "${dest:?}/$name"
  mkdir -p "$work"
  echo "web libraries: fetching the Debian source of $s"
  (cd "$work" && apt-get "${apt_opts[@]}" source -qq --download-only "$s" >/dev/null &&
     dpkg-source --no-check -x ./*.dsc unpacked >/dev/null)
  mv "$work/unpacked" "$dest/$name"
  rm -rf "$work"
  touch "$dest/$name/.unpacked"
done
