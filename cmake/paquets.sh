# Sourced by the project's scripts: installs the Debian packages it is given
# that are missing (apt-get, with sudo when not root).
# Packages that building the library, the command line and `check` needs.
PAQUETS_CONSTRUCTION=(cmake g++ make libgtest-dev python3 libcli11-dev libhunspell-dev nlohmann-json3-dev libtomlplusplus-dev)

installe_paquets() {
  local manquants=() p sudo_=""
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || manquants+=("$p")
  done
  ((${#manquants[@]})) || return 0
  echo "== installing: ${manquants[*]}"
  [ "$(id -u)" -ne 0 ] && sudo_="sudo"
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends "${manquants[@]}"
}
