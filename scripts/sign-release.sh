#!/usr/bin/env bash
# Signs a release of Veltrane for the update server, with the publisher's Ed25519 key (PEM, made
# once with `openssl genpkey -algorithm ed25519 -out release-key.pem` and kept out of this
# repository).
#
#   bash scripts/sign-release.sh sign KEY PROGRAM VERSION SITE
#       writes into the folder SITE what the update server serves at its root:
#         new_version                the version line that the About window shows
#         veltrane_new.exe           the program file
#         veltrane_new.manifest      product, version, size and SHA-256 of the program file
#         veltrane_new.manifest.sig  the manifest's detached signature (64 bytes)
#         veltrane_new.exe.sig       the program file's own detached signature, which copies
#                                    older than manifests check
#       A copy installs the release only when its version is newer than its own.
#
#   bash scripts/sign-release.sh public-key KEY
#       prints the public half as 64 hex digits, for builtInPublicKey() in
#       src/update/Signature.cpp.
set -euo pipefail

usage() {
    sed -n '2,20p' "$0" >&2
    exit 2
}

public_key_hex() {
    openssl pkey -in "$1" -pubout -outform DER | tail -c 32 | od -An -v -tx1 | tr -d ' \n'
}

sign() {
    openssl pkeyutl -sign -rawin -inkey "$1" -in "$2" -out "$3"
}

[ $# -ge 1 ] || usage
case $1 in
    public-key)
        [ $# -eq 2 ] || usage
        public_key_hex "$2"
        echo
        ;;
    sign)
        [ $# -eq 5 ] || usage
        key=$2 program=$3 version=$4 site=$5
        # One to four dotted whole numbers, as the program compares them.
        if ! [[ $version =~ ^[0-9]{1,9}(\.[0-9]{1,9}){0,3}$ ]]; then
            echo "VERSION must be dotted whole numbers such as 1.9 or 1.10.2" >&2
            exit 2
        fi
        [ -f "$program" ] && [ -s "$program" ] || { echo "no program file at $program" >&2; exit 2; }
        mkdir -p "$site"
        cp "$program" "$site/veltrane_new.exe"
        size=$(stat -c %s "$site/veltrane_new.exe")
        hash=$(sha256sum "$site/veltrane_new.exe" | cut -d ' ' -f 1)
        printf 'product=Veltrane\nversion=%s\nsize=%s\nsha256=%s\n' "$version" "$size" "$hash" \
            >"$site/veltrane_new.manifest"
        sign "$key" "$site/veltrane_new.manifest" "$site/veltrane_new.manifest.sig"
        sign "$key" "$site/veltrane_new.exe" "$site/veltrane_new.exe.sig"
        printf '%s\r\n' "$version" >"$site/new_version"
        ;;
    *)
        usage
        ;;
esac
