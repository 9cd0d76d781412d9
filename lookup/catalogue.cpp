/*
 * Holds the error texts as string literals in a constant array and lends them out through one
 * function, without copying or allocating. The array order is the listing order, ascending by
 * error number. memoDataText puts each entry on a line of its own, so a line break inside an entry
 * would show up as an extra line. The entries share no strict format: some have only a title, one
 * covers both 611 and 612, and the spacing around the numbers varies, so code should not rely on
 * fixed sections or positions.
 */
#include "catalogue.h"

#include <array>

namespace quillmar {
namespace {

// One line per dial-up error, stored exactly as shown to the user.
constexpr std::array<std::string_view, 29> kEntries = {
    R"ent(【错误 602 】The port is already open 【问题】拨号网络网络由于设备安装错误或正在使用，不能进行连接 【原因】RasPPPoE没有完全和正确的安装【解决】卸载干净任何PPPoE软件，重新安装。)ent",
    R"ent(【错误 605 】Cannot set port information【问题】拨号网络网络由于设备安装错误不能设定使用端口【原因】RasPPPoE没有完全和正确的安装【解决】卸载干净任何PPPoE软件，重新安装。)ent",
    R"ent(【错误 606 】The port is not connected【问题】拨号网络网络不能连接所需的设备端口【原因】RasPPPoE没有完全和正确的安装，连接线故障，ADSL MODEM故障【解决】卸载干净任何PPPoE软件，重新安装，检查网线和 ADSL MODEM。)ent",
    R"ent(【错误 608】 The device does not exist【问题】拨号网络网络连接的设备不存在【原因】RasPPPoE没有完全和正确的安装【解决】卸载干净任何PPPoE软件，重新安装。)ent",
    R"ent(【错误 609】 The device type does not exist【问题】拨号网络网络连接的设备其种类不能确定【原因】RasPPPoE没有完全和正确的安装【解决】卸载干净任何PPPoE软件，重新安装。)ent",
    R"ent(【错误611】 The route is not available/612 The route is not allocated【问题】拨号网络网络连接路由不正确【原因】RasPPPoE没有完全和正确的安装，ISP服务器故障【解决】卸载干净任何PPPoE软件 ，重新安装。)ent",
    R"ent(【错误 617】 The port or device is already disconnecting【问题】拨号网络网络连接的设备已经断开【原因】RasPPPoE没有完全和正确的安装，ISP服务器故障，连接线，ADSL MODEM故障【解决】卸载干净任何PPPoE软件，重新安装， ，检查网线和 ADSL MODEM。)ent",
    R"ent(【错误 619 】问题与ISP服务器不能建立连接【原因】ADSL ISP服务器故障，ADSL电话线故障【解决】检查ADSL信号灯是否能正确同步。)ent",
    R"ent(【错误 621】 Cannot open the phone book file)ent",
    R"ent(【错误 622】 Cannot load the phone book file)ent",
    R"ent(【错误 623】 Cannot find the phone book entry)ent",
    R"ent(【错误 624】 Cannot write the phone book file)ent",
    R"ent(【错误 625】 Invalid information found in the phone book【原因】Windows NT或者Windows 2000 Server网络RAS网络组件故障【解决】卸载所有PPPoE软件，重新安装RAS网络组件和RasPPPoE。)ent",
    R"ent(【错误629】已经与对方计算机断开连接。 请双击此连接，再试一次。【原因】此类情况较复杂，因为有多种情况可以导致"错误629"，多数情况是因为同时拨入的人数过多造成的。另外，在您的拨号连接设置中应该全部采取默认设置.)ent",
    R"ent(【错误 630】【问题】ADSL MODEM没有没有响应【原因】ADSL电话线故障，ADSL MODEM故障(电源没打开等)【解决】检查ADSL设备。)ent",
    R"ent(【错误 633】【问题】拨号网络网络由于设备安装错误或正在使用，不能进行连接。【原因】RasPPPoE没有完全和正确的安装。【解决】卸载干净任何PPPoE软件，重新安装。)ent",
    R"ent(【错误 638】【问题】过了很长时间，无法连接到ISP的ADSL接入服务器【原因】ISP服务器故障;在RasPPPoE所创建的不好连接中你错误的输入了一个电话号码)ent",
    R"ent(【错误 645】【问题】网卡没有正确响应【原因】网卡故障，或者网卡驱动程序故障【解决】检查网卡，重新安装网卡驱动程序。)ent",
    R"ent(【错误 650】【问题】远程计算机没有响应，断开连接【原因】ADSL ISP服务器故障，网卡故障，非正常关机造成网络协议出错【解决】检查ADSL信号灯是否能正确同步，;检查网卡，删除所有网络组件重新安装网络。)ent",
    R"ent(【错误 651】【问题】ADSL MODEM报告发生错误【原因】Windows处于安全模式下，或其他错误【解决】出现该错误时，进行重拨，就可以报告出新的具体错误代码。)ent",
    R"ent(【错误676】占线。 请稍后再试。【解决】请检查电话线是否有信号。)ent",
    R"ent(【错误678】拨入方计算机没有应答。这种情况和占线有些类似，多为偶然现象，有时是因为调制解调器刚刚开启就拨号导致的,从起计算机。)ent",
    R"ent(【错误680】　没有拨号音。出现这个错误，请检测调制解调器是否正确连到电话线，(指56k猫))ent",
    R"ent(【错误 691】【问题】输入的用户名和密码不对，无法建立连接【原因】用户名和密码错误，ISP服务器故障【解决】使用正确的用户名和密码.)ent",
    R"ent(【错误 718】【问题】验证用户名时远程计算机超时没有响应，断开连接【原因】ADSL ISP服务器故障)ent",
    R"ent(【错误 720】【问题】拨号网络无法协调网络中服务器的协议设置【原因】ADSL ISP服务器故障，非正常关机造成网络协议出错【解决】删除所有网络组件重新安装网络。)ent",
    R"ent(【错误 734】【问题】PPP连接控制协议中止【原因】ADSL ISP服务器故障，非正常关机造成网络协议出错【解决】删除所有网络组件重新安装网络。)ent",
    R"ent(【错误 738】【问题】服务器不能分配IP地址【原因】ADSL ISP服务器故障，ADSL用户太多超过ISP所能提供的IP地址)ent",
    R"ent(【错误 797】【问题】ADSL MODEM连接设备没有找到【原因】ADSL MODEM电源没有打开，网卡和ADSL MODEM的连接线出现【问题】软件安装以后相应的协议没有正确邦定，在创立拨号连接时，建立了错误的空连接 .【解决】检查电源，连接线;检查网络属性，RasPPPoE相关的协议是否正确的安装并正确邦定(相关协议)，检查网卡是否出现?号或!号，把它设置为Enable;检查拨号连接的属性，是否连接的设备使用了一"ISDN channel-Adapter Name(xx)"的设备，该设备为一个空设备，如果使用了取消它，并选择正确的PPPoE设备代替它，或者重新创立拨号连接)ent",
};

}  // namespace

// The span points into kEntries, and its views into string literals, so both stay valid for the
// whole run and callers must not free or change them. The array's size is written out and has to
// follow the list: one entry too many fails to compile, while one too few leaves an empty view at
// the end, which memoDataText would turn into a blank last line.
std::span<const std::string_view> builtinCatalogue() { return kEntries; }

}  // namespace quillmar
