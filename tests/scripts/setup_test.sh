#!/bin/bash
# Runs scripts/setup.sh with recording stand-ins for dpkg-query, apt-get, sudo
# and id on PATH (and nothing else), and checks the exact commands it ran.
# Usage: setup_test.sh PATH/TO/setup.sh
set -u
SETUP=$1
BASH_BIN=$(command -v bash)
ENV_BIN=$(command -v env)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The package list as the script declares it.
eval "$(sed -n '/^PACKAGES=(/,/^)/p' "$SETUP")"
all="${PACKAGES[*]}"

# make_fakes UID INSTALLED WITH_SUDO: INSTALLED is a blank-separated list of
# packages dpkg-query reports as installed.
make_fakes() {
  rm -rf "$work/bin" "$work/log"
  mkdir -p "$work/bin"
  : >"$work/log"
  cat >"$work/bin/id" <<EOF
#!$BASH_BIN
[ "\$1" = "-u" ] && echo $1
EOF
  cat >"$work/bin/dpkg-query" <<EOF
#!$BASH_BIN
for p in $2; do
  if [ "\${!#}" = "\$p" ]; then printf 'install ok installed'; exit 0; fi
done
echo "dpkg-query: no packages found matching \${!#}" >&2
exit 1
EOF
  cat >"$work/bin/apt-get" <<EOF
#!$BASH_BIN
echo "apt-get \$* [DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}]" >>"$work/log"
EOF
  if [ "$3" = yes ]; then
    cat >"$work/bin/sudo" <<EOF
#!$BASH_BIN
echo "sudo \$*" >>"$work/log"
exec $ENV_BIN PATH="\$PATH" "\$@"
EOF
  fi
  chmod +x "$work"/bin/*
}

# check NAME EXPECTED_STATUS EXPECTED_LOG
check() {
  local status
  PATH="$work/bin" DEBIAN_FRONTEND= "$BASH_BIN" "$SETUP" >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" != "$2" ]; then
    echo "FAIL $1: exit status $status, expected $2"; cat "$work/err"; failures=$((failures + 1))
  fi
  if [ "$(cat "$work/log")" != "$3" ]; then
    echo "FAIL $1: commands run were"; cat "$work/log"; echo "expected"; echo "$3"
    failures=$((failures + 1))
  fi
}

make_fakes 0 "" no
check "root, nothing installed" 0 "apt-get update -qq [DEBIAN_FRONTEND=noninteractive]
apt-get install -y -qq --no-install-recommends $all [DEBIAN_FRONTEND=noninteractive]"

make_fakes 1000 "" yes
check "user with sudo, nothing installed" 0 "sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq
apt-get update -qq [DEBIAN_FRONTEND=noninteractive]
sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $all
apt-get install -y -qq --no-install-recommends $all [DEBIAN_FRONTEND=noninteractive]"

# Two packages missing: only those are installed.
rest=("${PACKAGES[@]:2}")
make_fakes 1000 "${rest[*]}" yes
check "user with sudo, two missing" 0 "sudo DEBIAN_FRONTEND=noninteractive apt-get update -qq
apt-get update -qq [DEBIAN_FRONTEND=noninteractive]
sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ${PACKAGES[0]} ${PACKAGES[1]}
apt-get install -y -qq --no-install-recommends ${PACKAGES[0]} ${PACKAGES[1]} [DEBIAN_FRONTEND=noninteractive]"

make_fakes 1000 "$all" yes
check "everything installed" 0 ""

make_fakes 1000 "" no
check "user without sudo" 1 ""
if ! grep -q "root" "$work/err"; then
  echo "FAIL user without sudo: no message saying how to install"; failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "setup.sh: all cases passed"
