#pragma once
// The relatives column set of the kinship grids: field and title. The children and siblings
// grids add the parents' names after "Soyadı"; other screens put their own relation first.
inline constexpr const char* kRelativesColumns[][2] = {
    {"DURUM", "Yakınlık"}, {"AD", "Adı"}, {"SOYAD", "Soyadı"}, {"AILE_AD", "Aile Adı"},
    {"OZEL_KOD1", "Özel Kod-1"}, {"OZEL_KOD2", "Özel Kod-2"}, {"KAY_TAR", "Kayıt Tar."},
    {"BABA_KOD", "Baba Blg.K."}, {"ANNE_KOD", "Anne Blg.K."}, {"ES_KOD", "Eş Blg.K."}, {"CNS", "Cinsiyeti"},
    {"DOG_TAR", "Doğum Tar."}, {"OL_TAR", "Ölüm Tar."}, {"DOG_YER", "Doğum Yeri"}, {"M_HAL", "Medeni Hal"},
    {"ASKERLIK", "Askerlik"}, {"ADRES", "Adres"}, {"IL", "İL"}, {"ILCE", "lçe"}, {"TEL1", "Tel.-1"},
    {"TEL2", "Tel.-2"}, {"CEP_TEL1", "Cep Tel.-1"}, {"CEP_TEL2", "Cep Tel.-2"}, {"K_NOT", "Özel Bilgi Açıklaması"},
    {"MEZUNIYET", "Mezuniyet"}, {"OKUL_AD", "Okul Adı"}, {"O_IL", "Okul İli"}, {"O_ILCE", "Okul İlçesi"},
    {"E_NOT", "Eğitim Bilgileri Açıklaması"}, {"TIC_UNV", "Ticaret Ünvanı"}, {"T_NOT", "Ticaret Bilgi Açıklaması"},
    {"IS_TEL", "İş Tel."}, {"IS_FAX", "İş Fax"}, {"IS_ADRES", "İş Adresi"}, {"IS_IL", "İş İli"},
    {"IS_ILCE", "İş İlçe"}, {"SAGLIK", "Hastalık Adı"}, {"S_NOT", "Hastalık Açıklaması"},
    {"BLKISIKODU", "Bl.Kişi Kodu"}, {"KISI_KOD", "Kişi Kodu"},
};

