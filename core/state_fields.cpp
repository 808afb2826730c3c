#include "core/state_fields.h"

#include <array>

namespace fd {

namespace {
#define F(name) \
  StateField { #name, &SimState::name }
constexpr std::array kFields{
    F(V),
    F(a),
    F(kat_lotu),
    F(Vpozioma),
    F(Vpionowa),
    F(Vpion_od_nosnej),
    F(Vpionowa_od_kata),
    F(a_pionowe),
    F(wysokosc),
    F(kurs),
    F(dk),
    F(drogaX),
    F(drogaY),
    F(kurs_X),
    F(kurs_Y),
    F(xp),
    F(yp),
    F(gestosc_powietrza),
    F(m),
    F(Q),
    F(Cx),
    F(Foporu),
    F(Fciagu),
    F(Fciagu_pionowa),
    F(Fciezaru),
    F(dFnosnej),
    F(hamulce),
    F(stan_auto_reg_prekosci),
    F(predkosc_wartosc_zadana),
    F(Kp_regulatora_predkosci),
    F(Ti_regulatora_predkosci),
    F(uchyb_stary_reg_predkosci),
    F(wy_I_regulatora_predkosci),
    F(Wy_reg_predkosci),
    F(dodatek_dk),
    F(moc_do_wyswietlania),
    F(moc_silnik_lewy_wzgledna),
    F(moc_silnik_prawy_wzgledna),
    F(stan_auto_reg_kursu),
    F(kurs_wartosc_zadana),
    F(ogranicznik_przechylu),
    F(Kp_regulatora_kursu),
    F(Ti_regulatora_kursu),
    F(wy_I_regulatora_kursu),
    F(Wy_reg_kursu),
    F(lotka_lewa_zewn),
    F(lotka_lewa_wewn),
    F(lotka_prawa_wewn),
    F(lotka_prawa_zewn),
    F(kat_natarcia),
    F(Kp_regulatora_trymu),
    F(Ti_regulatora_trymu),
    F(wy_I_regulatora_trymu),
    F(Wy_reg_trymu),
    F(stan_auto_regulatora_wysokosci),
    F(stan_auto_regulatora_opadania),
    F(wysokosc_wartosc_zadana),
    F(opadanie_wartosc_zadana),
    F(Kp_regulatora_wysokosci),
    F(Ti_regulatora_wysokosci),
    F(uchyb_regulatora_wysokosci),
    F(uchyb_stary_regulatora_wysokosci),
    F(wy_I_regulatora_wysokosci),
    F(Wy_reg_wysokosci),
    F(Kp_regulatora_opadania),
    F(Ti_regulatora_opadania),
    F(uchyb_regulatora_opadania),
    F(uchyb_stary_regulatora_opadania),
    F(wy_I_regulatora_opadania),
    F(Wy_reg_opadania),
    F(Wy_wykonawczego),
    F(ster_wysokosci),
    F(ster_wysokosci_do_wyswietlania),
    F(stan_auto_reg_ILS_wysokosci),
    F(stan_wiazki_ILS),
    F(zgodaILS_X),
    F(zgodaILS_Y),
    F(zgodaILS_Z),
    F(zadanie_kursu),
    F(zapas_paliwa),
    F(klapy),
    F(klapy_zadane),
    F(podwozie),
    F(stan_podwozia),
    F(joystik_LP),
    F(joystik_GD),
    F(stall_latched),
    F(saved_alt_mode),
    F(touchdown_vs),
};
#undef F
}  // namespace

std::span<const StateField> state_fields() { return kFields; }

const StateField* find_state_field(std::string_view name) {
  for (const StateField& f : kFields)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace fd
