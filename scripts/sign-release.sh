#!/usr/bin/env bash
# Signs an update archive for the release feed, and makes the key pair the program checks against.
#
#   scripts/sign-release.sh keygen KEY.pem
#       writes a new Ed25519 private key (mode 600) and prints its public key as base64 of the 32
#       raw bytes: build the program with -DNARVO_UPDATE_PUBLIC_KEY=<that text>.
#   scripts/sign-release.sh sign KEY.pem ARCHIVE
#       prints the release record's "sha256" (hex SHA-256 of ARCHIVE) and "signature" (base64
#       Ed25519 signature of those 32 digest bytes) members.
set -euo pipefail

usage() {
  sed -n '2,10p' "$0" >&2
  exit 2
}

case "${1:-}" in
  keygen)
    [ $# -eq 2 ] || usage
    (umask 077 && openssl genpkey -algorithm ed25519 -out "$2")
    openssl pkey -in "$2" -pubout -outform DER | tail -c 32 | base64 -w0
    echo
    ;;
  sign)
    [ $# -eq 3 ] || usage
    digest=$(mktemp)
    trap 'rm -f "$digest"' EXIT
    openssl dgst -sha256 -binary "$3" >"$digest"
    hex=$(od -An -tx1 -v "$digest" | tr -d ' \n')
    signature=$(openssl pkeyutl -sign -inkey "$2" -rawin -in "$digest" | base64 -w0)
    printf '"sha256": "%s",\n"signature": "%s"\n' "$hex" "$signature"
    ;;
  *)
    usage
    ;;
esac
