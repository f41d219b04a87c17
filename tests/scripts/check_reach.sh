#!/usr/bin/env bash
# The reach check on a small project of its own: which components, services and functions it reports, that it reads
# the allow list, and that it fails only when something is left.
set -euo pipefail
source_root=$(cd "$(dirname "$0")/../.." && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/scripts" "$root/src/game/shop/facade" "$root/src/engine" "$root/content/scenes" "$root/tests/game"
cp "$source_root/scripts/check-reach" "$root/scripts/"
cd "$root"

cat >src/engine/widgets.cpp <<'CPP'
KARVEX_COMPONENT(Label);
KARVEX_COMPONENT_ALIAS(Label, "Text");
KARVEX_COMPONENT(Button);
KARVEX_COMPONENT(Slider);
KARVEX_COMPONENT(Clock);
KARVEX_COMPONENT(Sounds);
KARVEX_COMPONENT(Music);
// KARVEX_COMPONENT(Commented) is not a registration.
CPP
cat >src/game/shop/shop.h <<'CPP'
class ShopView : public Component {
public:
    void Open();
    void ShownForTests() const;
    bool IsOpenOnlyInside() const { return _open; }
    void OnCreate() override;
    void Refresh();
    virtual void Redraw();
    static void Audit();
    static void Reported();
    const Sounds& Shelf() const;
    const Sounds& Stocked() const;

private:
    void Hidden();
    bool _open = false;
};
class BaseCard : public Component {};
class GoldCard final : public BaseCard {};
class LostCard : public Component {};
class Sounds final : public AutoCreateSingleton<Sounds> {};
class Music final : public AutoCreateSingleton<Music> {};
class IShop {
public:
    virtual ~IShop() = default;
};
class IBank {
public:
    virtual ~IBank() = default;
};
CPP
cat >src/game/shop/shop.cpp <<'CPP'
KARVEX_COMPONENT(ShopView);
KARVEX_COMPONENT(BaseCard);
KARVEX_COMPONENT(GoldCard);
KARVEX_COMPONENT(LostCard);
void ShopView::Open() { IsOpenOnlyInside(); }
void ShopView::ShownForTests() const {}
void ShopView::Refresh() {}
void ShopView::OnCreate() { Changed().Subscribe(this, &ShopView::Refresh); }
void Setup() {
    ServiceLocator::Register<IShop>(&shop);
    ServiceLocator::Register<IBank>(&bank);
}
CPP
# Definitions split over files named apart from the header are no calls, nor is one that returns a reference; a call
# at the start of a line, after its namespace or on an expression's next line is one.
cat >src/game/shop/facade/audits.cpp <<'CPP'
void shop::ShopView::Audit() {}
void ShopView::Reported() {}
const Sounds& ShopView::Shelf() const { return sounds; }
const Sounds& ShopView::Stocked() const { return sounds; }
void Report(bool full) {
    shop::ShopView::Reported();
    const bool stocked = full
                         ? ShopView::Stocked()
                         : false;
}
CPP
cat >src/game/shop/home.cpp <<'CPP'
template <class T>
T& MakeKept() {
    return SceneObject::Create("Kept").AddComponent<T>();
}
void Home(SceneObject& object) {
    MakeKept<Clock>();
    Sounds::Instance();
    object.AddComponent<Button>().Open();
    object.AddComponent("GoldCard");
    ServiceLocator::GetService<IShop>();
}
CPP
cat >content/scenes/Menus.json <<'JSON'
// A scene names its components by their classes' names or aliases.
{ "children": { "Shop": { "ShopView": {}, "Text": { "text": "Slider" } } } }
JSON
cat >tests/game/shop_test.cpp <<'CPP'
void Test(SceneObject& object) { object.AddComponent<LostCard>().ShownForTests(); ServiceLocator::GetService<IBank>(); }
CPP
git init -q . && git add -A

status=0
scripts/check-reach >out.txt 2>&1 || status=$?
expected='src/engine/widgets.cpp:7: component Music is in no content file and no code adds it
src/game/shop/shop.cpp:4: component LostCard is in no content file and no code adds it
src/game/shop/shop.h:4: ShopView::ShownForTests has no caller outside tests
src/game/shop/shop.h:9: ShopView::Audit has no caller outside tests
src/game/shop/shop.h:11: ShopView::Shelf has no caller outside tests
src/game/shop/shop.cpp:11: service IBank is registered and nothing outside tests asks for it'
if [[ $status != 1 || $(sort out.txt) != $(sort <<<"$expected") ]]; then
    echo "status $status, expected 1; printed:"; cat out.txt
    echo "expected:"; echo "$expected"
    exit 1
fi

# The allow list takes findings by name, one line each with its reason, and reports a line that allows nothing.
cat >scripts/check-reach.allow <<'EOF2'
# name  reason
LostCard  made by the fixture's test only
Music  asked for by the tests
ShopView::ShownForTests  read by the tests
ShopView::Audit  kept for the fixture
ShopView::Shelf  kept for the fixture
IBank  asked for by the tests
Button  reached: the line is stale
EOF2
status=0
scripts/check-reach >out.txt 2>&1 || status=$?
if [[ $status != 1 || $(cat out.txt) != "scripts/check-reach.allow: Button is allowed but reached, or gone: drop its line" ]]; then
    echo "with the allow list, status $status; printed:"; cat out.txt
    exit 1
fi
sed -i '/^Button/d' scripts/check-reach.allow
scripts/check-reach >out.txt 2>&1 || { echo "with everything allowed it failed:"; cat out.txt; exit 1; }
[[ ! -s out.txt ]] || { echo "with everything allowed it printed:"; cat out.txt; exit 1; }
# The waiting list holds what was built before the check: its findings pass unprinted unless asked for, and a line
# whose name is reached now is reported without failing.
sed -i '/^Music/d; /^IBank/d' scripts/check-reach.allow
printf '# waiting\nMusic\nIBank\nButton\n' >scripts/check-reach.waiting
status=0
scripts/check-reach >out.txt 2>err.txt || status=$?
if [[ $status != 0 || -s out.txt || $(cat err.txt) != "scripts/check-reach.waiting: Button is reached now, or gone: its line can go" ]]; then
    echo "with the waiting list, status $status; printed:"; cat out.txt err.txt
    exit 1
fi
scripts/check-reach --waiting >out.txt 2>/dev/null
if [[ $(sort out.txt) != $(grep -e Music -e IBank <<<"$expected" | sed 's/$/ (waiting)/' | sort) ]]; then
    echo "--waiting printed:"; cat out.txt
    exit 1
fi
sed -i '/^IBank/d' scripts/check-reach.waiting
status=0
scripts/check-reach >out.txt 2>/dev/null || status=$?
if [[ $status != 1 || $(cat out.txt) != "src/game/shop/shop.cpp:11: service IBank is registered and nothing outside tests asks for it" ]]; then
    echo "a finding off both lists, status $status; printed:"; cat out.txt
    exit 1
fi
echo "check-reach: fixture passed"
